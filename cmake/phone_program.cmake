# add_phone_program(Name SOURCES a.cpp ... [TESTS t.cpp ...])
# Builds the program's host image build/host/<Name>.so and its GoogleTest program.

# Program code is phone code: freestanding, no exceptions, no RTTI, no C library.
set(PHONE_CODE_FLAGS
  -ffreestanding -fno-builtin -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fno-stack-protector -fno-asynchronous-unwind-tables -fvisibility=hidden -fPIC)

function(phone_code_target target)
  target_compile_options(${target} PRIVATE ${PHONE_CODE_FLAGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/include ${PROJECT_SOURCE_DIR})
endfunction()

function(add_phone_program name)
  cmake_parse_arguments(P "" "" "SOURCES;TESTS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES} $<TARGET_OBJECTS:host_image_glue>)
  phone_code_target(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  # Binds to nothing of the host: every outside call is a service stub of the image itself.
  target_link_options(${name} PRIVATE -nostdlib -Wl,--gc-sections -Wl,-z,defs)
  target_link_libraries(${name} PRIVATE frame_host gcc)
  set_property(GLOBAL APPEND PROPERTY PHONE_PROGRAMS ${name})

  if(P_TESTS)
    add_executable(${name}_tests ${P_TESTS})
    target_link_libraries(${name}_tests PRIVATE phonesim phone_testing GTest::gtest_main)
    add_dependencies(${name}_tests ${name})
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
endfunction()
