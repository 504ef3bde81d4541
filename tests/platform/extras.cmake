# Test bundles of the host framework: small real plug-in libraries, well-formed
# and broken, that the tests load through the framework.
set(meridol_bundle_sources ${CMAKE_CURRENT_LIST_DIR}/meridol/bundles)
set(meridol_bundle_paths "")
set(meridol_bundle_targets "")

function(meridol_test_bundle name source)
  set(target meridol_test_${name})
  add_library(${target} MODULE ${meridol_bundle_sources}/${source})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE kasys::meridol)
  target_compile_definitions(${target} PRIVATE ${ARGN})
  string(TOUPPER ${name} upper)
  set(meridol_bundle_paths ${meridol_bundle_paths}
    MERIDOL_TEST_${upper}=u"$<TARGET_FILE:${target}>" PARENT_SCOPE)
  set(meridol_bundle_targets ${meridol_bundle_targets} ${target} PARENT_SCOPE)
endfunction()

meridol_test_bundle(good_bundle good_bundle.cpp)
meridol_test_bundle(no_manifest_bundle no_manifest_bundle.cpp)
meridol_test_bundle(unknown_activator_bundle unknown_activator_bundle.cpp)
meridol_test_bundle(not_activator_bundle not_activator_bundle.cpp)
meridol_test_bundle(failing_start_bundle failing_bundle.cpp MERIDOL_TEST_FAIL_IN_START)
meridol_test_bundle(failing_stop_bundle failing_bundle.cpp MERIDOL_TEST_FAIL_IN_STOP)

if(TARGET test_platform_meridol)
  add_dependencies(test_platform_meridol ${meridol_bundle_targets})
  target_compile_definitions(test_platform_meridol PRIVATE ${meridol_bundle_paths})
endif()
