# add_gtest_binary(target [WORKING_DIRECTORY dir] [LABELS label...] [SHARDS n] [PREFIX text]
#                  [ENVIRONMENT VAR=value...])
# Registers a GoogleTest program as one ctest test that runs all its tests in one process: a
# process per test costs a start-up each (~0.2 s under qemu). A long one is split into SHARDS
# processes (GoogleTest's sharding), registered as <target>/<k> so that they run side by side.
# PREFIX starts the names of a second registration of the same program (with its ENVIRONMENT). A
# failure still names every failed test: in ctest's output ("[  FAILED  ] Suite.Name") and in
# build/test-results/<test>.xml.
include(GoogleTest)

set(TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)

# Everything the tests labelled "programs" need, and the runner: what the sanitized
# configuration builds.
add_custom_target(program_checks)

function(add_gtest_binary target)
  cmake_parse_arguments(T "" "WORKING_DIRECTORY;SHARDS;PREFIX" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  foreach(shard RANGE 1 ${T_SHARDS})
    set(name ${T_PREFIX}${target})
    if(T_SHARDS GREATER 1)
      set(name ${name}/${shard})
    endif()
    string(REGEX REPLACE "[/:]" "." result ${name})
    add_test(NAME ${name}
      COMMAND ${target} --gtest_output=xml:${TEST_RESULTS}/${result}.xml
      WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    math(EXPR index "${shard} - 1")
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index};${T_ENVIRONMENT}")
    if(T_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
  endforeach()
  if("programs" IN_LIST T_LABELS)
    add_dependencies(program_checks ${target})
  endif()
endfunction()

# Test programs registered the usual GoogleTest way get the same one-process registration.
function(gtest_discover_tests target)
  cmake_parse_arguments(T "" "WORKING_DIRECTORY;DISCOVERY_MODE" "" ${ARGN})
  add_gtest_binary(${target} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
endfunction()
