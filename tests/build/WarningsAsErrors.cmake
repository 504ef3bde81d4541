# Configures the project into a scratch folder with KASYS_WARNINGS_AS_ERRORS
# left at its default and turned on, and checks the compile commands: warnings
# are errors only on request. Run with cmake -P and:
#   SOURCE_DIR  the project
#   WORK_DIR    scratch folder, emptied first
#   GENERATOR, CXX_COMPILER  as the build was configured

# Configures into WORK_DIR/<name> with the extra options and leaves the compile
# commands in `commands`.
function(configure name)
  set(build ${WORK_DIR}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DKASYS_BUILD_TESTS=OFF -DKASYS_BUILD_BENCHMARKS=OFF
    ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring ${name} failed (${status}):\n${out}\n${err}")
  endif()
  file(READ ${build}/compile_commands.json text)
  set(commands "${text}" PARENT_SCOPE)
endfunction()

# Fails unless every compile command holds `flag` (`wanted` true) or none does.
function(expect_flag what commands flag wanted)
  string(REGEX MATCHALL "\"command\": \"[^\"]*" all "${commands}")
  list(LENGTH all count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${what}: no compile commands")
  endif()
  set(with 0)
  foreach(command IN LISTS all)
    string(FIND "${command}" " ${flag} " at)
    if(NOT at EQUAL -1)
      math(EXPR with "${with} + 1")
    endif()
  endforeach()
  if(wanted AND NOT with EQUAL count)
    message(FATAL_ERROR "${what}: ${flag} in ${with} of ${count} compile commands")
  elseif(NOT wanted AND NOT with EQUAL 0)
    message(FATAL_ERROR "${what}: ${flag} in ${with} of ${count} compile commands")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})

configure(default)
expect_flag("default build" "${commands}" -Werror FALSE)
expect_flag("default build" "${commands}" -Wall TRUE)

configure(strict -DKASYS_WARNINGS_AS_ERRORS=ON)
expect_flag("KASYS_WARNINGS_AS_ERRORS=ON" "${commands}" -Werror TRUE)

file(REMOVE_RECURSE ${WORK_DIR})
