# The tests of this folder run the built programs (kasysconfig with the built
# plug-in, xmdx), also on a pseudo-terminal; the program's JSON, the check's
# report and the collector of entries are tested directly, and so are the SARIF log (read back with
# nlohmann/json), the manual pages and the completion scripts.
if(TARGET test_tools)
  find_package(nlohmann_json REQUIRED)
  add_dependencies(test_tools kasysconfig KaSystemConfig xmdx program_texts schemas)
  target_link_libraries(test_tools PRIVATE nlohmann_json::nlohmann_json kasys_tool_cli)
  target_sources(test_tools PRIVATE
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/program/Json.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/program/ShownPath.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/check/CheckReport.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/check/SarifLog.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/origin/EntryCollector.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/origin/EntryDiff.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/origin/TextBlocks.cpp)
endif()
