# The end-to-end tests run the built program with the built plug-in; the
# program's JSON and argument classes are tested directly as well.
if(TARGET test_tools)
  if(TARGET kasysconfig)
    add_dependencies(test_tools kasysconfig)
  endif()
  if(TARGET KaSystemConfig)
    add_dependencies(test_tools KaSystemConfig)
  endif()
  target_sources(test_tools PRIVATE
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/Json.cpp
    ${PROJECT_SOURCE_DIR}/tools/kasysconfig/CommandArgs.cpp)
endif()
