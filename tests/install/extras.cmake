# The installed package: a client plug-in is built against an installed copy
# of this build and loaded beside the plug-in (see InstallAndLoadClient.cmake).
# Under a sanitizer the client is built with the same sanitizer, since the
# installed libraries need its run-time.
add_test(NAME install_client_plugin COMMAND ${CMAKE_COMMAND}
  -DBUILD_DIR=${PROJECT_BINARY_DIR}
  -DCLIENT_SOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/client
  -DWORK_DIR=${PROJECT_BINARY_DIR}/install-test
  -DGENERATOR=${CMAKE_GENERATOR}
  -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
  -DSANITIZE=${KASYS_SANITIZE}
  -P ${CMAKE_CURRENT_LIST_DIR}/InstallAndLoadClient.cmake)
set_tests_properties(install_client_plugin PROPERTIES LABELS install)

# The Debian packages of the build, unpacked into a fresh root
# (see BuildAndInstallPackages.cmake).
add_test(NAME debian_packages COMMAND ${CMAKE_COMMAND}
  -DBUILD_DIR=${PROJECT_BINARY_DIR}
  -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DVERSION=${PROJECT_VERSION}
  -DWORK_DIR=${PROJECT_BINARY_DIR}/package-test
  -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DSANITIZE=${KASYS_SANITIZE}
  -P ${CMAKE_CURRENT_LIST_DIR}/BuildAndInstallPackages.cmake)
set_tests_properties(debian_packages PROPERTIES LABELS install SKIP_REGULAR_EXPRESSION "SKIPPED:")
