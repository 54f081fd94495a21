# Run by ctest before the tests (see add_unit_test): asks a test program for
# its tests and writes one ctest entry per test suite, named
# "<program>:<suite>", which runs the suite's tests in one process.  A
# process per test spent more time starting Qt than testing.
#
# In: TEST_PROGRAM, TEST_NAME, TEST_DIR, TEST_TIMEOUT, OUT_FILE.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_DIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listed
  TIMEOUT 60)

set(entries "")
macro(add_entry entry_name)
  string(APPEND entries
    "add_test([==[${entry_name}]==] \"${TEST_PROGRAM}\" ${ARGN})\n"
    "set_tests_properties([==[${entry_name}]==] PROPERTIES"
    " WORKING_DIRECTORY \"${TEST_DIR}\" ENVIRONMENT QT_QPA_PLATFORM=offscreen"
    " TIMEOUT ${TEST_TIMEOUT} LABELS ${TEST_NAME})\n")
endmacro()

if(NOT listed EQUAL 0)
  # The program could not even list its tests: one entry that fails the
  # same way, so the run shows why instead of silently missing the tests.
  add_entry("${TEST_NAME}:listing" --gtest_list_tests)
else()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suites start in the first column ("Suite." or "Prefix/Suite."), tests
    # are indented; a typed suite adds a comment after the name.
    if(line MATCHES "^([^ #][^ ]*)\\.")
      add_entry("${TEST_NAME}:${CMAKE_MATCH_1}" "--gtest_filter=${CMAKE_MATCH_1}.*")
    endif()
  endforeach()
endif()
file(WRITE "${OUT_FILE}" "${entries}")
