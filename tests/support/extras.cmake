# The support library is compiled with the same folder definitions that the
# test programs see (KASYS_SOURCE_DIR, KASYS_BINARY_DIR, KASYS_SHARED_DIR).
if(TARGET kasys_test_support_objects)
  get_target_property(support_definitions kasys_test_support INTERFACE_COMPILE_DEFINITIONS)
  target_compile_definitions(kasys_test_support_objects PRIVATE ${support_definitions})
  # openpty, for the programs run on a pseudo-terminal.
  target_link_libraries(kasys_test_support_objects PUBLIC util)
endif()

# The programs whose tests read test data from outside the repository run once
# more against a folder without it: every such test must skip (and say so),
# and every other test must still pass.
set(kasys_no_shared_dir ${PROJECT_BINARY_DIR}/no-shared-data)
foreach(program test_platform_loom test_summary)
  if(TARGET ${program})
    add_test(NAME ${program}_without_shared_data COMMAND ${program})
    set_tests_properties(${program}_without_shared_data PROPERTIES
      ENVIRONMENT KASYS_SHARED_DIR=${kasys_no_shared_dir}
      PASS_REGULAR_EXPRESSION "Skipped\ntest data missing: ${kasys_no_shared_dir}/testdata/"
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]"
      LABELS unit)
  endif()
endforeach()
