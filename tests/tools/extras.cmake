# The tests of this folder run the built programs (kasysconfig with the built
# plug-in, xmdx), also on a pseudo-terminal; the program's JSON and the check's
# report are tested directly.
if(TARGET test_tools)
  add_dependencies(test_tools kasysconfig KaSystemConfig xmdx schemas)
  target_sources(test_tools PRIVATE
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/program/Json.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/program/ShownPath.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/check/CheckReport.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/check/XmdxDumpPositions.cpp)
endif()
