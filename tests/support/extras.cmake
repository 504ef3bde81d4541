# The support library is compiled with the same folder definitions that the
# test programs see (KASYS_SOURCE_DIR, KASYS_BINARY_DIR, KASYS_SHARED_DIR).
if(TARGET kasys_test_support_objects)
  get_target_property(support_definitions kasys_test_support INTERFACE_COMPILE_DEFINITIONS)
  target_compile_definitions(kasys_test_support_objects PRIVATE ${support_definitions})
endif()
