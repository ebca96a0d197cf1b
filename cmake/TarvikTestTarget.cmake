# Which tarvik the end-to-end and property tests run, and through what.
#
#   TARVIK_TEST_BINARY   empty: the tarvik of this build. Otherwise the absolute path of
#                        the program to test instead, say a cross-built tarvik.exe.
#   TARVIK_TEST_WRAPPER  empty: the binary is run directly. Otherwise the absolute path of
#                        a program that runs it: the drivers run WRAPPER BINARY ARGS...
#                        instead of BINARY ARGS..., and take the wrapper's standard output
#                        and exit status as the binary's.
#
# The drivers stay programs of this host; only the binary under test changes. A Windows
# build writes such a wrapper, build-windows/run-under-wine, so
#
#   cmake -S . -B build-windows-e2e -DTARVIK_TEST_BINARY=$PWD/build-windows/tarvik.exe \
#         -DTARVIK_TEST_WRAPPER=$PWD/build-windows/run-under-wine
#
# runs the host suites against tarvik.exe under Wine (the windows-e2e presets do this).
#
# The wrapper reaches the drivers as the environment variable TARVIK_TEST_WRAPPER. It is
# also run once as WRAPPER --start-server before the tests that use it and once as
# WRAPPER --stop-server after them (a wrapper with nothing to set up just exits 0).
#
# Gives TARVIK_TEST_TARGET, the target whose file is the binary under test, and
# TARVIK_TEST_WRAPPER_PROPERTIES, the test properties of a test that runs it.
include_guard(DIRECTORY)

set(TARVIK_TEST_BINARY "" CACHE FILEPATH
  "Program the end-to-end and property tests run (empty: the tarvik built here)")
set(TARVIK_TEST_WRAPPER "" CACHE FILEPATH
  "Program that runs the binary under test, as WRAPPER BINARY ARGS... (empty: none)")

foreach(_tarvik_path_var IN ITEMS TARVIK_TEST_BINARY TARVIK_TEST_WRAPPER)
  if(${_tarvik_path_var} AND NOT IS_ABSOLUTE "${${_tarvik_path_var}}")
    message(FATAL_ERROR "${_tarvik_path_var} must be an absolute path: ${${_tarvik_path_var}}")
  endif()
endforeach()

if(TARVIK_TEST_BINARY)
  add_executable(tarvik_under_test IMPORTED)
  set_target_properties(tarvik_under_test PROPERTIES IMPORTED_LOCATION "${TARVIK_TEST_BINARY}")
  set(TARVIK_TEST_TARGET tarvik_under_test)
  message(STATUS "End-to-end and property tests run ${TARVIK_TEST_BINARY}")
else()
  set(TARVIK_TEST_TARGET tarvik)
endif()

# Starts and stops whatever a wrapper needs around a batch of runs (the Wine server).
function(tarvik_add_wrapper_fixture fixture wrapper)
  add_test(NAME ${fixture}.start_server COMMAND "${wrapper}" --start-server)
  add_test(NAME ${fixture}.stop_server COMMAND "${wrapper}" --stop-server)
  # The first start of a fresh Wine prefix writes the whole prefix.
  set_tests_properties(${fixture}.start_server PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 300)
  set_tests_properties(${fixture}.stop_server PROPERTIES FIXTURES_CLEANUP ${fixture} TIMEOUT 60)
endfunction()

set(TARVIK_TEST_WRAPPER_PROPERTIES "")
if(TARVIK_TEST_WRAPPER)
  message(STATUS "End-to-end and property tests run the binary through ${TARVIK_TEST_WRAPPER}")
  tarvik_add_wrapper_fixture(test_wrapper "${TARVIK_TEST_WRAPPER}")
  set(TARVIK_TEST_WRAPPER_PROPERTIES
    ENVIRONMENT "TARVIK_TEST_WRAPPER=${TARVIK_TEST_WRAPPER}" FIXTURES_REQUIRED test_wrapper)
endif()

# Gives the wrapper to every test of this directory that carries the label: the
# end-to-end cases, not the driver's self-tests, which run a host stand-in.
function(tarvik_wrap_tests_labelled label)
  if(NOT TARVIK_TEST_WRAPPER)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    if(label IN_LIST labels)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "TARVIK_TEST_WRAPPER=${TARVIK_TEST_WRAPPER}")
      set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED test_wrapper)
    endif()
  endforeach()
endfunction()
