# cmake -DROOT=... -DCONTENT="a|docs/b.md|..." -DPAGES="docs/b.md|..." [-DNO_MANUAL=ON]
#       -P check_shipped_links.cmake
#
# Fails unless every page a zip ships points only at files the zip holds. ROOT holds the
# pages as the zip has them, CONTENT names every file of the zip by its place there, and
# each of PAGES is read from ROOT:
#   a page (.md)      every link [words](target) that is no URL and no anchor alone;
#   a page (.html)    every href and src that is no URL, data: or anchor alone;
#   a text (.txt)     every docs\NAME and examples\NAME it names.
# With NO_MANUAL, no page may send its reader to `man tarvik`: the zip has no manual page.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" content "${CONTENT}")
string(REPLACE "|" ";" pages "${PAGES}")
set(faults "")

foreach(page IN LISTS pages)
  if(NOT EXISTS "${ROOT}/${page}")
    string(APPEND faults "\n  ${page}: not in ${ROOT}")
    continue()
  endif()
  file(READ "${ROOT}/${page}" text)
  # A semicolon would split the lists below; it says nothing about where a link goes.
  string(REPLACE ";" "," text "${text}")
  get_filename_component(folder "${page}" DIRECTORY)
  set(targets "")
  if(page MATCHES "\\.md$")
    # Brackets would hold list items together: a link's end is "}(" here.
    string(REPLACE "[" "{" text "${text}")
    string(REPLACE "]" "}" text "${text}")
    string(REGEX MATCHALL "}\\([^)\n ]*\\)" links "${text}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^}\\(([^)]*)\\)$" "\\1" target "${link}")
      list(APPEND targets "${target}")
    endforeach()
  elseif(page MATCHES "\\.html$")
    string(REGEX MATCHALL "(href|src)=\"[^\"]*\"" links "${text}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^[a-z]+=\"([^\"]*)\"$" "\\1" target "${link}")
      list(APPEND targets "${target}")
    endforeach()
  else()
    string(REGEX MATCHALL "(docs|examples)\\\\[A-Za-z0-9_.-]+" names "${text}")
    foreach(name IN LISTS names)
      string(REPLACE "\\" "/" name "${name}")
      # Named from the zip's top, not from the text's own folder.
      list(APPEND targets "/${name}")
    endforeach()
  endif()
  foreach(target IN LISTS targets)
    if(target STREQUAL "" OR target MATCHES "^#" OR target MATCHES "^[a-z]+:")
      continue()
    endif()
    string(REGEX REPLACE "#.*$" "" file "${target}")
    if(file MATCHES "^/")
      string(SUBSTRING "${file}" 1 -1 file)
    elseif(NOT folder STREQUAL "")
      set(file "${folder}/${file}")
    endif()
    cmake_path(SET file NORMALIZE "${file}")
    if(NOT file IN_LIST content)
      string(APPEND faults "\n  ${page}: ${target} (${file}) is not in the zip")
    endif()
  endforeach()
  if(NO_MANUAL AND text MATCHES "man tarvik")
    string(APPEND faults "\n  ${page}: sends its reader to `man tarvik`, which the zip does not hold")
  endif()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "pages of the zip point outside it:${faults}")
endif()
