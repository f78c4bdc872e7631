# Fails when a test program holds no test: ctest would otherwise report success for a program
# that ran nothing. Run as: cmake -DPROGRAM=path -DKIND=gtest|qtest -P RequireTests.cmake
if(KIND STREQUAL "gtest")
  set(list_option --gtest_list_tests)
  # Test names are listed indented under their suite.
  set(test_line "(^|\n)  [^ \n]")
else()
  set(list_option -functions)
  # QtTest lists its test functions, one per line, without initTestCase, init and the cleanups.
  set(test_line "(^|\n)[A-Za-z_][A-Za-z0-9_]*\\(\\)")
endif()
execute_process(COMMAND ${PROGRAM} ${list_option} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its tests (exit ${result})")
endif()
if(NOT listing MATCHES "${test_line}")
  message(FATAL_ERROR "${PROGRAM} holds no test")
endif()
