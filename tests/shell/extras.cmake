# The shell tests load the built plug-in library and test its entry routine,
# which only the library contains.
if(TARGET test_shell)
  add_dependencies(test_shell KaSystemConfig)
  target_sources(test_shell PRIVATE ${PROJECT_SOURCE_DIR}/shell/plugin/DllMain.cpp)
  target_compile_definitions(test_shell PRIVATE
    KASYS_PLUGIN_PATH="$<TARGET_FILE:KaSystemConfig>")
  target_link_libraries(test_shell PRIVATE ${CMAKE_DL_LIBS})
endif()
