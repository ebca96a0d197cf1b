# What cmake --install puts where, and the packages cpack makes of it.
#
#   Linux:   bin/tarvik, share/man/man1/tarvik.1.gz,          cpack -G DEB: tarvik_1.11_amd64.deb
#            share/doc/tarvik/copyright, share/doc/tarvik/changelog.gz,
#            share/lintian/overrides/tarvik, share/tarvik/contests/*.toml
#   Windows: tarvik.exe, README.txt, LICENSE.txt,               cpack -G ZIP: tarvik-1.11-win64.zip
#            examples/*.TXT, contests/*.toml, docs/usage.md, docs/formats.md,
#            docs/checking.md, docs/contests.md, docs/windows.md
#
# Include at the end of the top-level list file, after the tarvik target.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(TarvikZipTexts)

# Who the .deb is maintained by: the project, with no address made up for it. A build
# directory configured while the default was a placeholder has that replaced.
set(_tarvik_maintainer "Tarvik developers")
set(TARVIK_PACKAGE_MAINTAINER "${_tarvik_maintainer}" CACHE STRING
  "Maintainer field of the Debian package")
if(TARVIK_PACKAGE_MAINTAINER MATCHES "^Tarvik (maintainers <tarvik@example.org>|developers <tarvik@users.noreply.github.com>)$")
  set(TARVIK_PACKAGE_MAINTAINER "${_tarvik_maintainer}" CACHE STRING
    "Maintainer field of the Debian package" FORCE)
endif()

if(WIN32)
  # One folder to unpack anywhere, for the operator: the program, the operators'
  # README and the licence as texts Windows opens, the sample logs, and the pages
  # of running it (the maintainers' pages stay in the source).
  set(_tarvik_installed ${TARVIK_ZIP_CONTENT})
  install(TARGETS tarvik RUNTIME DESTINATION .)
  # The texts as the zip ships them (TarvikZipTexts.cmake).
  foreach(pair IN LISTS TARVIK_ZIP_TEXTS)
    string(REGEX REPLACE "=.*" "" installed "${pair}")
    get_filename_component(folder "${installed}" DIRECTORY)
    if(folder STREQUAL "")
      set(folder .)
    endif()
    install(FILES "${TARVIK_ZIP_TEXTS_DIR}/${installed}" DESTINATION "${folder}")
  endforeach()
  install(FILES ${TARVIK_ZIP_EXAMPLES} DESTINATION examples)
  # The contest definitions beside the program, to use as they are or to copy.
  install(FILES ${TARVIK_CONTESTS} DESTINATION contests)
else()
  # As a Debian package has them: the manual page and the changelog compressed with
  # gzip -9n when the build runs, the licence in the machine-readable copyright format.
  find_program(TARVIK_GZIP gzip REQUIRED)
  set(_tarvik_man_page "${PROJECT_SOURCE_DIR}/man/tarvik.1")
  set(_tarvik_changelog "${PROJECT_SOURCE_DIR}/packaging/debian-changelog")
  set(_tarvik_man_gz "${PROJECT_BINARY_DIR}/packaging/tarvik.1.gz")
  set(_tarvik_changelog_gz "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
  foreach(pair IN ITEMS "man_page;man_gz" "changelog;changelog_gz")
    list(GET pair 0 in)
    list(GET pair 1 out)
    set(in "${_tarvik_${in}}")
    set(out "${_tarvik_${out}}")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" "-DGZIP=${TARVIK_GZIP}" "-DIN=${in}" "-DOUT=${out}"
        -P "${CMAKE_CURRENT_LIST_DIR}/gzip_file.cmake"
      DEPENDS "${in}" "${CMAKE_CURRENT_LIST_DIR}/gzip_file.cmake"
      COMMENT "Compressing ${in}" VERBATIM)
  endforeach()
  add_custom_target(tarvik_package_files ALL DEPENDS "${_tarvik_man_gz}" "${_tarvik_changelog_gz}")

  # The copyright file from LICENSE, so that the two cannot disagree: its holder from
  # the copyright line, its text as the licence paragraph (every line indented by one
  # blank, a blank line written " .").
  set(_tarvik_license "${PROJECT_SOURCE_DIR}/LICENSE")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${_tarvik_license}")
  file(READ "${_tarvik_license}" _tarvik_license_text)
  if(NOT _tarvik_license_text MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "${_tarvik_license}: no line \"Copyright (c) ...\" before the licence text")
  endif()
  set(TARVIK_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
  string(REPLACE "\n\n" "\n.\n" TARVIK_LICENSE_BODY "${CMAKE_MATCH_2}")
  string(REPLACE "\n" "\n " TARVIK_LICENSE_BODY " ${TARVIK_LICENSE_BODY}")
  set(_tarvik_copyright "${PROJECT_BINARY_DIR}/packaging/copyright")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in" "${_tarvik_copyright}" @ONLY)

  set(_tarvik_installed "${CMAKE_INSTALL_BINDIR}/tarvik" "${CMAKE_INSTALL_MANDIR}/man1/tarvik.1.gz"
    "${CMAKE_INSTALL_DOCDIR}/copyright" "${CMAKE_INSTALL_DOCDIR}/changelog.gz")
  install(TARGETS tarvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES "${_tarvik_man_gz}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES "${_tarvik_copyright}" "${_tarvik_changelog_gz}" DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # What lintian would call an error where the package means it, each with its reason:
  # the Maintainer field without an address, and a static binary where it is one.
  file(READ "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides" _tarvik_overrides)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides"
    "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides-static")
  get_target_property(_tarvik_link_options tarvik LINK_OPTIONS)
  if("-static" IN_LIST _tarvik_link_options)
    file(READ "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides-static" _tarvik_static)
    string(APPEND _tarvik_overrides "${_tarvik_static}")
  endif()
  file(WRITE "${PROJECT_BINARY_DIR}/packaging/lintian-overrides" "${_tarvik_overrides}")
  install(FILES "${PROJECT_BINARY_DIR}/packaging/lintian-overrides"
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tarvik)
  list(APPEND _tarvik_installed "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides/tarvik")
  # The contest definitions as the package's data.
  install(FILES ${TARVIK_CONTESTS} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/tarvik/contests)
  foreach(contest IN LISTS TARVIK_CONTESTS)
    get_filename_component(name "${contest}" NAME)
    list(APPEND _tarvik_installed "${CMAKE_INSTALL_DATAROOTDIR}/tarvik/contests/${name}")
  endforeach()
endif()

set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR "The Tarvik developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dupe sheets for amateur-radio contest logs")
# Lines of at most 80 characters, as Debian wants the extended description.
set(CPACK_PACKAGE_DESCRIPTION
  "Tarvik reads an amateur-radio contest log and leaves one dupe sheet per band:\n"
  "every station worked on that band, sorted and listed once (or once per mode),\n"
  "in Shift_JIS or UTF-8, with a console report of the stations per band.\n"
  "\n"
  "It reads the logs of these programs and formats:\n"
  " - zLog DOS text, short and long form\n"
  " - zLog ALL and zLog's E-log (electronic log)\n"
  " - zLog's own files, .ZLO and .ZLOX\n"
  " - CTESTWIN text and CTESTWIN's own file, .LG8\n"
  " - JARL log list and JARL summary sheet\n"
  " - ADIF\n"
  " - Cabrillo\n"
  " - CSV, TSV and semicolon tables with a header row\n"
  " - CCC\n")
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

# cmake --install into a scratch prefix must give exactly the files above, the
# compressed ones as gzip -9n made them and the copyright file with LICENSE's text.
if(WIN32)
  set(_tarvik_zip_text_names ${TARVIK_ZIP_TEXTS})
  list(TRANSFORM _tarvik_zip_text_names REPLACE "=.*" "")
  string(REPLACE ";" "|" _tarvik_zip_text_names "${_tarvik_zip_text_names}")
  add_test(NAME install.layout
    COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
      "-DPREFIX=${CMAKE_BINARY_DIR}/install-check" "-DEXPECTED=${_tarvik_installed}"
      "-DZIP_TEXTS=${_tarvik_zip_text_names}" "-DZIP_TEXTS_DIR=${TARVIK_ZIP_TEXTS_DIR}"
      -P "${CMAKE_CURRENT_LIST_DIR}/check_install.cmake")
else()
  add_test(NAME install.layout
    COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
      "-DPREFIX=${CMAKE_BINARY_DIR}/install-check" "-DEXPECTED=${_tarvik_installed}"
      "-DGZIP=${TARVIK_GZIP}"
      "-DMAN_GZ=${CMAKE_INSTALL_MANDIR}/man1/tarvik.1.gz" "-DMAN_SOURCE=${_tarvik_man_page}"
      "-DCHANGELOG_GZ=${CMAKE_INSTALL_DOCDIR}/changelog.gz" "-DCHANGELOG_SOURCE=${_tarvik_changelog}"
      "-DCOPYRIGHT=${CMAKE_INSTALL_DOCDIR}/copyright" "-DLICENSE=${_tarvik_license}"
      -P "${CMAKE_CURRENT_LIST_DIR}/check_install.cmake")
endif()
set_tests_properties(install.layout PROPERTIES LABELS install)

# Every page of the Windows zip points only at files the zip holds, and none at the
# manual page it has no room for: in every build, over the copies the Windows build
# installs.
set(_tarvik_zip_pages ${TARVIK_ZIP_TEXTS})
list(TRANSFORM _tarvik_zip_pages REPLACE "=.*" "")
list(FILTER _tarvik_zip_pages EXCLUDE REGEX "^LICENSE")
string(REPLACE ";" "|" _tarvik_zip_pages "${_tarvik_zip_pages}")
string(REPLACE ";" "|" _tarvik_zip_content "${TARVIK_ZIP_CONTENT}")
add_test(NAME package.windows_zip_links_stay_inside
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${TARVIK_ZIP_TEXTS_DIR}" "-DCONTENT=${_tarvik_zip_content}"
    "-DPAGES=${_tarvik_zip_pages}" -DNO_MANUAL=ON
    -P "${CMAKE_CURRENT_LIST_DIR}/check_shipped_links.cmake")
set_tests_properties(package.windows_zip_links_stay_inside PROPERTIES LABELS install)

if(NOT WIN32)
  find_program(TARVIK_GROFF groff)
  if(TARVIK_GROFF)
    add_test(NAME man.page_renders_cleanly
      COMMAND "${CMAKE_COMMAND}" "-DGROFF=${TARVIK_GROFF}" "-DPAGE=${PROJECT_SOURCE_DIR}/man/tarvik.1"
        "-DVERSION=${PROJECT_VERSION}" -P "${CMAKE_CURRENT_LIST_DIR}/check_man_page.cmake")
    set_tests_properties(man.page_renders_cleanly PROPERTIES LABELS install)
  else()
    tarvik_add_skipped_test(man.page_renders_cleanly "groff is needed (Debian: groff-base)")
    set_tests_properties(man.page_renders_cleanly PROPERTIES LABELS install)
  endif()
endif()
