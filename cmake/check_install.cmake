# cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED="a;b" [package files] -P check_install.cmake
#
# Installs BUILD_DIR into a fresh PREFIX and fails unless the files there are exactly
# EXPECTED (paths relative to PREFIX). Where a Debian package is made, also:
#   -DGZIP=gzip -DMAN_GZ=... -DMAN_SOURCE=... -DCHANGELOG_GZ=... -DCHANGELOG_SOURCE=...
#     each *_GZ installed as gzip -9n writes it (no name, no time, best compression)
#     and unpacking to its source byte for byte;
#   -DCOPYRIGHT=... -DLICENSE=...
#     the copyright file in Debian's machine-readable format, holding LICENSE's holder
#     and, line by line, LICENSE's text.
# Where the texts go to Windows users:
#   -DZIP_TEXTS="README.txt|LICENSE.txt|docs/usage.md|..." -DZIP_TEXTS_DIR=...
#     each installed byte for byte as the zip's copy in ZIP_TEXTS_DIR
#     (TarvikZipTexts.cmake), every line of it ended by CR LF.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected:  ${expected}")
endif()

function(check_gzipped installed_gz source)
  set(gz "${PREFIX}/${installed_gz}")
  # The header: magic 1f 8b, deflate 08, no flags (so no name), time 0, extra flags 02
  # (the best compression); the operating-system byte after it is left alone.
  file(READ "${gz}" header LIMIT 9 HEX)
  if(NOT header STREQUAL "1f8b08000000000002")
    message(FATAL_ERROR "${installed_gz} is not as gzip -9n writes it: header ${header}")
  endif()
  set(unpacked "${PREFIX}/unpacked")
  execute_process(COMMAND "${GZIP}" -dc "${gz}" OUTPUT_FILE "${unpacked}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GZIP} -dc ${installed_gz} failed (${status})")
  endif()
  file(SHA256 "${unpacked}" got)
  file(SHA256 "${source}" want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${installed_gz} does not unpack to ${source}")
  endif()
  file(REMOVE "${unpacked}")
endfunction()

if(DEFINED GZIP)
  check_gzipped("${MAN_GZ}" "${MAN_SOURCE}")
  check_gzipped("${CHANGELOG_GZ}" "${CHANGELOG_SOURCE}")
endif()

if(DEFINED COPYRIGHT)
  file(READ "${PREFIX}/${COPYRIGHT}" copyright)
  file(READ "${LICENSE}" license)
  set(format "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
  string(FIND "${copyright}" "${format}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${COPYRIGHT} does not start with the machine-readable format line")
  endif()
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "${LICENSE} has no line \"Copyright (c) ...\" before its text")
  endif()
  set(license_text "${CMAKE_MATCH_2}")
  set(files "\n\nFiles: *\nCopyright: ${CMAKE_MATCH_1}\nLicense: Expat\n\nLicense: Expat\n")
  string(FIND "${copyright}" "${files}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${COPYRIGHT} has no paragraph of all files with LICENSE's holder, "
                        "licensed Expat, followed by the licence:\n${copyright}")
  endif()
  string(LENGTH "${files}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${copyright}" ${at} -1 body)
  # Every line of LICENSE's text is there in turn, indented by one blank; a blank
  # line as " .".
  string(STRIP "${license_text}" license_text)
  string(STRIP "${body}" body)
  if(license_text MATCHES ";" OR body MATCHES ";")
    message(FATAL_ERROR "a semicolon in the licence text: compare the files by hand")
  endif()
  string(REPLACE "\n" ";" license_lines "${license_text}")
  string(REPLACE "\n" ";" body_lines " ${body}")
  list(LENGTH license_lines license_count)
  list(LENGTH body_lines body_count)
  if(NOT license_count EQUAL body_count)
    message(FATAL_ERROR "${COPYRIGHT}: ${body_count} lines of licence, ${LICENSE}: ${license_count}")
  endif()
  foreach(license_line body_line IN ZIP_LISTS license_lines body_lines)
    if(license_line STREQUAL "")
      set(want " .")
    else()
      set(want " ${license_line}")
    endif()
    if(NOT body_line STREQUAL want)
      message(FATAL_ERROR "${COPYRIGHT}: \"${body_line}\" where LICENSE gives \"${want}\"")
    endif()
  endforeach()
endif()

if(DEFINED ZIP_TEXTS)
  string(REPLACE "|" ";" texts "${ZIP_TEXTS}")
  foreach(text IN LISTS texts)
    file(SHA256 "${PREFIX}/${text}" got)
    file(SHA256 "${ZIP_TEXTS_DIR}/${text}" want)
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "${text} is not installed as the zip's copy ${ZIP_TEXTS_DIR}/${text}")
    endif()
    # Without its CR LF pairs, a text holds no CR and no line feed. Read as hex, byte
    # by byte: file(READ) as text drops every CR.
    file(READ "${PREFIX}/${text}" bytes HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
    string(REPLACE "0d 0a " "" bytes "${bytes}")
    if(bytes MATCHES "(^| )(0d|0a) ")
      message(FATAL_ERROR "${text} has a line not ended by CR LF")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE "${PREFIX}")
