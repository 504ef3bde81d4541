# The build's own options, checked by configuring the project afresh.
add_test(NAME build_warnings_as_errors_option COMMAND ${CMAKE_COMMAND}
  -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DWORK_DIR=${PROJECT_BINARY_DIR}/warnings-test
  -DGENERATOR=${CMAKE_GENERATOR}
  -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
  -P ${CMAKE_CURRENT_LIST_DIR}/WarningsAsErrors.cmake)
set_tests_properties(build_warnings_as_errors_option PROPERTIES LABELS build)
