# Installs a build into a fresh prefix, builds the client plug-in of client/
# against that prefix alone, loads it beside the installed plug-in through the
# installed host framework, and runs the installed tools with their default
# locations. Run with cmake -P and:
#   BUILD_DIR          the build to install
#   CLIENT_SOURCE_DIR  tests/install/client
#   WORK_DIR           scratch folder, emptied first (prefix/ and client-build/)
#   GENERATOR, CXX_COMPILER, BUILD_TYPE  as the build was configured
#   SANITIZE           the build's sanitizers, also used for the client (may be empty)
# Programs run with LD_LIBRARY_PATH unset, so they find their libraries only
# through their run paths.

set(prefix ${WORK_DIR}/prefix)
set(client_build ${WORK_DIR}/client-build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CheckInstalledSchemas.cmake)

run_step("installing ${BUILD_DIR}" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(client_options -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_PREFIX_PATH=${prefix})
if(SANITIZE)
  list(APPEND client_options
    "-DCMAKE_CXX_FLAGS=-fsanitize=${SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all"
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=${SANITIZE}
    -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=${SANITIZE})
endif()
run_step("configuring the client" ${CMAKE_COMMAND} -S ${CLIENT_SOURCE_DIR} -B ${client_build}
  ${client_options})
file(STRINGS ${client_build}/CMakeCache.txt package_dir REGEX "^KaSystemConfig_DIR:")
expect_equal("package found by the client" "${package_dir}"
  "KaSystemConfig_DIR:PATH=${prefix}/lib/cmake/KaSystemConfig")
run_step("building the client" ${CMAKE_COMMAND} --build ${client_build} --parallel 2)

# The client reads the default unit list of the installed sample configuration.
run_step("loading the client beside the plug-in" ${client_build}/client_host)
expect_equal("what the client logged" "${step_output}" "m, m2, m3, kg, t, 个, 套, 项\n")

# The installed host program takes lib/KaSystemConfig.so and
# share/kasysconfig/config beside its bin/ folder.
run_step("installed kasysconfig" ${prefix}/bin/kasysconfig --json units 材料)
expect_equal("installed kasysconfig" "${step_output}"
  "{\"found\":true,\"units\":[\"kg\",\"t\",\"m\",\"m2\",\"m3\",\"块\",\"根\",\"卷\",\"樘\",\"副\",\"付\"]}\n")

run_step("installed xmdx" ${prefix}/bin/xmdx dump
  ${prefix}/share/kasysconfig/config/材机分类/材机分类配置.xmdx)
string(FIND "${step_output}" "<分类 分类ID=\"0001\" 名称=\"综合工日\"" labour_item)
if(labour_item EQUAL -1)
  message(FATAL_ERROR "installed xmdx: the sample classification lacks item 0001:\n${step_output}")
endif()

# The editor schemas and their catalog in share/kasysconfig/schemas, which
# the installed kasysconfig's editor settings name.
check_installed_schemas("installed schemas" ${prefix}/bin/kasysconfig ${prefix}/share ${BUILD_DIR})
