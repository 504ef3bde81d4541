# Makes the Debian packages of a build with cpack, unpacks them into a fresh
# root with dpkg -x, and checks what a Debian user and a client get: the
# packages' dependencies, sonames and run paths, the installed kasysconfig
# answering over the installed sample, a client built with pkg-config alone
# loading the plug-in, and lintian (where installed) finding no error and no
# warning that is not overridden. Run with cmake -P and:
#   BUILD_DIR          the build to package
#   SOURCE_DIR         the source tree
#   VERSION            the project's version
#   WORK_DIR           scratch folder, emptied first (packages/, root/, client/)
#   CXX_COMPILER       the build's compiler, for the client
#   SANITIZE           the build's sanitizers, also used for the client (may be empty)
# A tool that the test needs and that is absent skips it ("SKIPPED: ...").

set(packages ${WORK_DIR}/packages)
set(root ${WORK_DIR}/root)
set(client ${WORK_DIR}/client)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${packages} ${root} ${client})

foreach(tool dpkg-deb dpkg-shlibdeps readelf pkg-config)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message("SKIPPED: ${tool} is not installed (scripts/install-deps.sh installs it)")
    return()
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CheckInstalledSchemas.cmake)

run_step("cpack" cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${packages})
file(GLOB debs ${packages}/*.deb)
file(GLOB runtime_deb ${packages}/kasysconfig_${VERSION}_*.deb)
file(GLOB development_deb ${packages}/kasysconfig-dev_${VERSION}_*.deb)
if(NOT runtime_deb OR NOT development_deb)
  message(FATAL_ERROR "cpack made not both packages of version ${VERSION}: ${debs}")
endif()

# The runtime package depends on the Debian packages of the libraries it links
# (dpkg-shlibdeps) and states the sonames of its own; the development package
# depends on exactly this runtime package.
run_step("runtime dependencies" dpkg-deb -f ${runtime_deb} Depends)
expect_match("runtime dependencies" "${step_output}" "libc6 \\(>= ")
expect_match("runtime dependencies" "${step_output}" "libpugixml1v5")
expect_match("runtime dependencies" "${step_output}" "libstdc\\+\\+6")
run_step("development dependencies" dpkg-deb -f ${development_deb} Depends)
expect_equal("development dependencies" "${step_output}" "kasysconfig (= ${VERSION})\n")
run_step("runtime shlibs" dpkg-deb -I ${runtime_deb} shlibs)
expect_match("runtime shlibs" "${step_output}" "libKaAtl 1 kasysconfig \\(>= ${VERSION}\\)")
run_step("runtime triggers" dpkg-deb -I ${runtime_deb} triggers)
expect_equal("runtime triggers" "${step_output}" "activate-noawait ldconfig\n")

foreach(deb ${runtime_deb} ${development_deb})
  run_step("unpacking ${deb}" dpkg-deb -x ${deb} ${root})
endforeach()

# What goes where: the libraries by their sonames in the runtime package, the
# links that the linker takes in the development package.
run_step("runtime files" dpkg-deb -c ${runtime_deb})
set(runtime_files "${step_output}")
run_step("development files" dpkg-deb -c ${development_deb})
set(development_files "${step_output}")
foreach(file usr/bin/kasysconfig usr/bin/xmdx usr/lib/KaSystemConfig.so
    "usr/lib/libKaAtl.so.1 -> libKaAtl.so.1.0.0.1" usr/share/man/man1/kasysconfig.1.gz
    usr/share/man/man1/xmdx.1.gz usr/share/bash-completion/completions/kasysconfig
    usr/share/bash-completion/completions/xmdx usr/share/doc/kasysconfig/copyright
    usr/share/kasysconfig/config/基本配置/单位下拉菜单配置.xml
    usr/share/kasysconfig/schemas/catalog.xml usr/share/kasysconfig/schemas/单位下拉菜单配置.xsd)
  expect_match("runtime package" "${runtime_files}" "\\./${file}")
endforeach()
foreach(file "usr/lib/libKaAtl.so -> libKaAtl.so.1" usr/lib/pkgconfig/kasysconfig.pc
    usr/lib/cmake/KaSystemConfig/KaSystemConfigConfig.cmake usr/include/service/IUnitConfig.h)
  expect_match("development package" "${development_files}" "\\./${file}")
endforeach()

foreach(library KaAtl TvLoom DeZevuzuZid Meridol KaBaseSysConfig)
  run_step("lib${library} dynamic section" readelf -d ${root}/usr/lib/lib${library}.so.1)
  expect_match("lib${library} soname" "${step_output}" "Library soname: \\[lib${library}\\.so\\.1\\]")
endforeach()
foreach(program kasysconfig xmdx)
  run_step("${program} dynamic section" readelf -d ${root}/usr/bin/${program})
  expect_match("${program} run path" "${step_output}" "Library runpath: \\[\\$ORIGIN/\\.\\./lib\\]")
endforeach()

# The unpacked kasysconfig finds its libraries through its run path, the
# plug-in and the sample configuration beside its bin/ folder, and answers as
# the built one does over the sample of the source tree.
run_step("unpacked kasysconfig" ${root}/usr/bin/kasysconfig summary)
set(unpacked_summary "${step_output}")
run_step("built kasysconfig" ${BUILD_DIR}/bin/kasysconfig --config ${SOURCE_DIR}/examples/config
  --plugin ${BUILD_DIR}/lib/KaSystemConfig.so summary)
expect_equal("summary of the unpacked sample" "${unpacked_summary}" "${step_output}")
expect_match("summary of the unpacked sample" "${unpacked_summary}" "GetUnitConfig: loaded")
check_installed_schemas("unpacked schemas" ${root}/usr/bin/kasysconfig ${root}/usr/share
  ${BUILD_DIR})

# A client built with nothing but pkg-config's flags: the client plug-in of
# tests/install/client and its host, which loads the unpacked plug-in and then
# the client over the unpacked sample. The unpacked libraries are not where
# the dynamic loader looks, so LD_LIBRARY_PATH names them.
set(ENV{PKG_CONFIG_PATH} ${root}/usr/lib/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} ${root}/usr/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs kasysconfig OUTPUT_VARIABLE flags
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find kasysconfig in ${root}/usr/lib/pkgconfig")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
foreach(variable plugin configdir)
  execute_process(COMMAND pkg-config --variable=${variable} kasysconfig
    OUTPUT_VARIABLE ${variable} OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
set(sanitize_flags "")
if(SANITIZE)
  set(sanitize_flags -fsanitize=${SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
endif()
set(client_source ${SOURCE_DIR}/tests/install/client)
run_step("building the client with pkg-config" ${CXX_COMPILER} -shared -fPIC
  -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra -Werror ${sanitize_flags}
  -o ${client}/unit_list_client.so ${client_source}/ClientManifest.cpp
  ${client_source}/CreateObject.cpp ${client_source}/UnitListActivator.cpp
  ${client_source}/UnitReport.cpp ${flags})
run_step("building the host with pkg-config" ${CXX_COMPILER} -Wall -Wextra -Werror
  ${sanitize_flags} -o ${client}/client_host ${client_source}/HostMain.cpp
  "-DPLUGIN_FILE=\"${plugin}\"" "-DCLIENT_FILE=\"${client}/unit_list_client.so\""
  "-DCONFIG_DIR=\"${configdir}\"" ${flags})
run_step("loading the client beside the unpacked plug-in" ${CMAKE_COMMAND} -E env
  LD_LIBRARY_PATH=${root}/usr/lib ${client}/client_host)
expect_equal("what the client logged" "${step_output}" "m, m2, m3, kg, t, 个, 套, 项\n")

# lintian: no error, and every warning overridden in cmake/debian/ with its
# reason. The packages of a sanitizer build are not for users: only built.
find_program(lintian lintian)
if(SANITIZE)
  message("lintian: not run on the packages of a sanitizer build")
elseif(NOT lintian)
  message("lintian: not installed, not run (scripts/install-deps.sh installs it)")
else()
  run_step("lintian" ${lintian} --fail-on error,warning ${runtime_deb} ${development_deb})
endif()
