# Running the programs of a Windows cross build on this host, under Wine.
#
# Writes ${CMAKE_BINARY_DIR}/run-under-wine (from tests/wine/run-under-wine.sh.in) and
# makes it the emulator of every program, so ctest runs the unit tests under Wine. The
# same script is the wrapper through which a host test build runs this build's
# tarvik.exe (see TarvikTestTarget.cmake). Its Wine prefix is ${CMAKE_BINARY_DIR}/wineprefix.
#
# Include before the first add_executable: a target takes its emulator when it is made.
include_guard(GLOBAL)

if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX))
  return()
endif()

# Debian's wine64 package keeps the 64-bit loader and its server in /usr/lib/wine.
find_program(TARVIK_WINE NAMES wine64 wine HINTS /usr/lib/wine DOC "Wine loader for 64-bit programs")
if(NOT TARVIK_WINE)
  message(WARNING "Wine not found (Debian: wine64): the Windows programs build, but ctest "
    "cannot run them here. Set TARVIK_WINE to the wine64 loader.")
  return()
endif()
get_filename_component(_tarvik_wine_dir "${TARVIK_WINE}" DIRECTORY)
# The server must be the one of this loader, hence its directory first.
find_program(TARVIK_WINESERVER NAMES wineserver64 wineserver HINTS "${_tarvik_wine_dir}"
  DOC "Wine server of TARVIK_WINE")
if(NOT TARVIK_WINESERVER)
  message(WARNING "No wineserver beside ${TARVIK_WINE}: ctest cannot run the Windows programs.")
  return()
endif()

set(TARVIK_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(TARVIK_WINE_LAUNCHER "${CMAKE_BINARY_DIR}/run-under-wine")
configure_file("${PROJECT_SOURCE_DIR}/tests/wine/run-under-wine.sh.in" "${TARVIK_WINE_LAUNCHER}"
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TARVIK_WINE_LAUNCHER}")
endif()

# A test that runs a Windows program needs the Wine server of the ctest run
# (tests/wine/CMakeLists.txt starts and stops it).
set(TARVIK_EMULATOR_TEST_PROPERTIES FIXTURES_REQUIRED wine)
