# What `cmake --install` puts under its prefix for client plug-ins: the
# interface headers, the platform libraries, the plug-in library, the tools,
# the sample configuration and the package configuration that
# find_package(KaSystemConfig CONFIG) reads.
#
#   include/                 service/, host/, common/ and the platform headers
#   lib/                     the platform libraries and KaSystemConfig.so
#   bin/                     kasysconfig, xmdx
#   share/kasysconfig/config the sample configuration
#   lib/cmake/KaSystemConfig the package configuration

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
install(FILES ${interface_headers} DESTINATION include/service)
install(FILES ${PROJECT_SOURCE_DIR}/host/ProjectObjects.h DESTINATION include/host)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/common/ DESTINATION include/common
  FILES_MATCHING PATTERN "*.h")

# The host program prefers this folder (beside its bin/) as its default --config.
set(KASYS_INSTALL_CONFIG_DIR share/kasysconfig/config)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/config/ DESTINATION ${KASYS_INSTALL_CONFIG_DIR})

set(package_dir lib/cmake/KaSystemConfig)
install(EXPORT KaSystemConfigTargets NAMESPACE KaSystemConfig:: DESTINATION ${package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KaSystemConfigConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KaSystemConfigConfig.cmake INSTALL_DESTINATION ${package_dir}
  PATH_VARS KASYS_INSTALL_CONFIG_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KaSystemConfigConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KaSystemConfigConfig.cmake
  ${PROJECT_BINARY_DIR}/KaSystemConfigConfigVersion.cmake DESTINATION ${package_dir})
