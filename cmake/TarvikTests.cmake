# Whether the tests are built, and GoogleTest for them.
#
# TARVIK_TESTS is AUTO (the default), ON or OFF. AUTO builds the tests when GoogleTest is
# there and otherwise only the tool, so a release build needs nothing but a compiler. ON
# requires GoogleTest and stops the configuration without it. The answer is
# TARVIK_BUILD_TESTS.
#
# A host build takes the installed GoogleTest (find_package; Debian libgtest-dev). A cross
# build cannot link the host's libraries, so it compiles GoogleTest from its sources,
# TARVIK_GTEST_SOURCE_DIR (Debian ships them in /usr/src/googletest with libgtest-dev),
# with the cross compiler.
include_guard(GLOBAL)

set(TARVIK_TESTS AUTO CACHE STRING "Build the tests: AUTO (when GoogleTest is found), ON or OFF")
set_property(CACHE TARVIK_TESTS PROPERTY STRINGS AUTO ON OFF)
set(TARVIK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest sources, compiled in when cross-compiling")

string(TOUPPER "${TARVIK_TESTS}" _tarvik_tests)
if(_tarvik_tests STREQUAL "AUTO")
  set(_tarvik_gtest_required FALSE)
elseif(TARVIK_TESTS)
  set(_tarvik_gtest_required TRUE)
else()
  set(TARVIK_BUILD_TESTS FALSE)
  return()
endif()

if(CMAKE_CROSSCOMPILING)
  if(EXISTS "${TARVIK_GTEST_SOURCE_DIR}/CMakeLists.txt")
    # Only the gtest library: no GoogleMock, nothing of it installed or packaged, and
    # nothing built unless a test links it.
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory("${TARVIK_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    set(TARVIK_BUILD_TESTS TRUE)
  elseif(_tarvik_gtest_required)
    message(FATAL_ERROR "TARVIK_TESTS is ON, but there are no GoogleTest sources in "
      "${TARVIK_GTEST_SOURCE_DIR} (Debian: libgtest-dev); set TARVIK_GTEST_SOURCE_DIR.")
  else()
    set(TARVIK_BUILD_TESTS FALSE)
  endif()
else()
  if(_tarvik_gtest_required)
    find_package(GTest REQUIRED)
  else()
    find_package(GTest QUIET)
  endif()
  set(TARVIK_BUILD_TESTS ${GTest_FOUND})
endif()

if(NOT TARVIK_BUILD_TESTS)
  message(STATUS "GoogleTest not found: only the tool is built, no tests")
  return()
endif()

include(GoogleTest)

# Registers the tests of a GoogleTest program. A cross-built program runs under the
# emulator, which the build itself need not start: its tests are listed when ctest starts.
function(tarvik_discover_unit_tests target)
  if(CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      PROPERTIES ${TARVIK_EMULATOR_TEST_PROPERTIES})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
