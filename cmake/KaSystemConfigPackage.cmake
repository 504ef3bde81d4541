# What `cmake --install` puts under its prefix for client plug-ins: the
# interface headers, the platform libraries, the plug-in library, the tools,
# their manual pages and completion scripts, the sample configuration, the
# package configuration that find_package(KaSystemConfig CONFIG) reads and the
# pkg-config file. Each file belongs to the component "runtime" or
# "development", the two Debian packages (KaSystemConfigDebian.cmake).
#
#   include/                 service/, host/, common/ and the platform headers  (development)
#   lib/                     the platform libraries and KaSystemConfig.so       (runtime;
#                            the links libKaAtl.so ... development)
#   bin/                     kasysconfig, xmdx                                  (runtime)
#   share/man/man1/          their manual pages                                 (runtime)
#   share/bash-completion/completions/  their completion scripts                (runtime)
#   share/kasysconfig/config the sample configuration                           (runtime)
#   lib/cmake/KaSystemConfig the package configuration                          (development)
#   lib/pkgconfig/kasysconfig.pc  the pkg-config file                           (development)

include(CMakePackageConfigHelpers)

# What a client plug-in compiles against: the plug-in's interfaces and the
# platform libraries they use.
add_library(kasys_interfaces INTERFACE)
add_library(kasys::interfaces ALIAS kasys_interfaces)
set_target_properties(kasys_interfaces PROPERTIES EXPORT_NAME interfaces)
target_include_directories(kasys_interfaces INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:include>)
target_link_libraries(kasys_interfaces INTERFACE atl tvloom dezevuzuzid meridol sysconfig)
install(TARGETS kasys_interfaces EXPORT KaSystemConfigTargets)

file(GLOB interface_headers ${PROJECT_SOURCE_DIR}/service/I*.h)
install(FILES ${interface_headers} DESTINATION include/service COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/host/ProjectObjects.h DESTINATION include/host
  COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/common/ DESTINATION include/common
  COMPONENT development FILES_MATCHING PATTERN "*.h")

# The host program prefers this folder (beside its bin/) as its default --config.
set(KASYS_INSTALL_CONFIG_DIR share/kasysconfig/config)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/config/ DESTINATION ${KASYS_INSTALL_CONFIG_DIR}
  COMPONENT runtime)

set(package_dir lib/cmake/KaSystemConfig)
install(EXPORT KaSystemConfigTargets NAMESPACE KaSystemConfig:: DESTINATION ${package_dir}
  COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KaSystemConfigConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KaSystemConfigConfig.cmake INSTALL_DESTINATION ${package_dir}
  PATH_VARS KASYS_INSTALL_CONFIG_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KaSystemConfigConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KaSystemConfigConfig.cmake
  ${PROJECT_BINARY_DIR}/KaSystemConfigConfigVersion.cmake DESTINATION ${package_dir}
  COMPONENT development)

# For clients built without CMake: c++ $(pkg-config --cflags --libs kasysconfig).
# Its paths are relative to its own folder, so that the prefix can move.
configure_file(${PROJECT_SOURCE_DIR}/cmake/kasysconfig.pc.in
  ${PROJECT_BINARY_DIR}/kasysconfig.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kasysconfig.pc DESTINATION lib/pkgconfig
  COMPONENT development)

include(${CMAKE_CURRENT_LIST_DIR}/KaSystemConfigDebian.cmake)
