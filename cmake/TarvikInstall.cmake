# What cmake --install puts where, and the packages cpack makes of it.
#
#   Linux:   bin/tarvik, share/man/man1/tarvik.1         cpack -G DEB: tarvik_1.11_amd64.deb
#   Windows: tarvik.exe, README.md, examples/*.TXT       cpack -G ZIP: tarvik-1.11-win64.zip
#
# Include at the end of the top-level list file, after the tarvik target.
include_guard(GLOBAL)
include(GNUInstallDirs)

file(GLOB _tarvik_example_logs "${PROJECT_SOURCE_DIR}/examples/*.TXT")
if(WIN32)
  # One folder to unpack anywhere: the program with its README and the sample logs.
  set(_tarvik_installed tarvik.exe README.md)
  install(TARGETS tarvik RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
  install(FILES ${_tarvik_example_logs} DESTINATION examples)
  foreach(log IN LISTS _tarvik_example_logs)
    get_filename_component(name "${log}" NAME)
    list(APPEND _tarvik_installed "examples/${name}")
  endforeach()
else()
  set(_tarvik_installed "${CMAKE_INSTALL_BINDIR}/tarvik" "${CMAKE_INSTALL_MANDIR}/man1/tarvik.1")
  install(TARGETS tarvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/tarvik.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(TARVIK_PACKAGE_MAINTAINER "Tarvik maintainers <tarvik@example.org>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR Tarvik)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dupe sheets for amateur-radio contest logs")
set(CPACK_PACKAGE_DESCRIPTION
  "Tarvik reads a contest log exported as plain text (zLog-type or CCC-type) and leaves\n"
  "one dupe sheet per band: every station worked on that band, sorted and listed once,\n"
  "with a console report of the stations per band.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "${TARVIK_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_FILE_NAME "tarvik-${PROJECT_VERSION}-win64")
  # Unpacks into tarvik-1.11-win64\ rather than into the folder it is unpacked in.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVIK_PACKAGE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # A dynamic build (TARVIK_STATIC=OFF, sanitizers) needs its libraries declared.
  find_program(TARVIK_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(TARVIK_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()
include(CPack)

if(NOT TARVIK_BUILD_TESTS)
  return()
endif()

# cmake --install into a scratch prefix must give exactly the files above.
add_test(NAME install.layout
  COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
    "-DPREFIX=${CMAKE_BINARY_DIR}/install-check" "-DEXPECTED=${_tarvik_installed}"
    -P "${CMAKE_CURRENT_LIST_DIR}/check_install.cmake")
set_tests_properties(install.layout PROPERTIES LABELS install)

if(NOT WIN32)
  find_program(TARVIK_GROFF groff)
  if(TARVIK_GROFF)
    add_test(NAME man.page_renders_cleanly
      COMMAND "${CMAKE_COMMAND}" "-DGROFF=${TARVIK_GROFF}" "-DPAGE=${PROJECT_SOURCE_DIR}/man/tarvik.1"
        "-DVERSION=${PROJECT_VERSION}" -P "${CMAKE_CURRENT_LIST_DIR}/check_man_page.cmake")
    set_tests_properties(man.page_renders_cleanly PROPERTIES LABELS install)
  else()
    message(STATUS "groff not found: the manual page is not checked")
  endif()
endif()
