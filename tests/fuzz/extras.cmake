# The kept inputs of the loader targets run through the fuzzers' entry function.
if(TARGET test_fuzz)
  target_link_libraries(test_fuzz PRIVATE kasys_loader_fuzzing)
endif()
