# The Debian packages that `cpack -G DEB` makes from a build:
#
#   kasysconfig      the component "runtime": the plug-in, the platform
#                    libraries, kasysconfig and xmdx with their manual pages
#                    and completion scripts, the sample configuration
#   kasysconfig-dev  the component "development": the headers, the links to
#                    the libraries, the CMake package and the pkg-config file
#
# Both install under /usr. Their dependencies on the Debian packages of the
# libraries they link are worked out by dpkg-shlibdeps; the runtime package
# states the sonames of its libraries (shlibs) and has ldconfig run. The
# files that Debian wants of every package (copyright, changelog, lintian
# overrides with their reasons) are in cmake/debian/.

set(KASYS_PACKAGE_MAINTAINER "KaSystemConfig maintainers <maintainers@kasysconfig.example.org>"
  CACHE STRING "The maintainer that the Debian packages name")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kasysconfig)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KASYS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kasysconfig)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# Libraries in /usr/lib have ldconfig run by a trigger (CPack also writes
# ldconfig calls into postinst and postrm).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
# The first line is the synopsis; an empty line separates paragraphs.
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "configuration plug-in of a cost-estimation application
KaSystemConfig is the configuration plug-in of a desktop engineering
cost-estimation application: it loads twelve configuration objects from
their XML and XMDX files and hands them to the other plug-ins.

This package holds the plug-in library, the platform libraries it runs on,
the host program kasysconfig (queries and checks a configuration) and the
converter xmdx, with a sample configuration.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME kasysconfig-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "kasysconfig (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "configuration plug-in of a cost-estimation application (development files)
KaSystemConfig is the configuration plug-in of a desktop engineering
cost-estimation application.

This package holds what client plug-ins build against: the interface
headers of the plug-in and of its platform libraries, the links to the
libraries, the CMake package (find_package(KaSystemConfig)) and the
pkg-config file kasysconfig.pc.")

# Every package's copyright and changelog, and the reasons of the lintian
# warnings that are left.
set(debian_dir ${CMAKE_CURRENT_LIST_DIR}/debian)
set(debian_files "")
foreach(component_and_package runtime:kasysconfig development:kasysconfig-dev)
  string(REPLACE ":" ";" pair ${component_and_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  set(changelog ${PROJECT_BINARY_DIR}/debian/${package}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=cat -DOPTION=${debian_dir}/changelog
      -DOUTPUT=${PROJECT_BINARY_DIR}/debian/${package}/changelog -DCOMPRESSED=${changelog}
      -P ${CMAKE_CURRENT_LIST_DIR}/ProgramText.cmake
    DEPENDS ${debian_dir}/changelog ${CMAKE_CURRENT_LIST_DIR}/ProgramText.cmake VERBATIM)
  list(APPEND debian_files ${changelog})
  install(FILES ${debian_dir}/copyright ${changelog} DESTINATION share/doc/${package}
    COMPONENT ${component})
  install(FILES ${debian_dir}/${package}.lintian-overrides DESTINATION share/lintian/overrides
    RENAME ${package} COMPONENT ${component})
endforeach()
add_custom_target(debian_files ALL DEPENDS ${debian_files})

include(CPack)
