# The texts of the Windows zip, as it ships them: written when CMake configures (again
# whenever a source changes) into zip-texts/ of the build, in every build, so that the
# test of their links (check_shipped_links.cmake) reads the very files the Windows
# build installs.
#
#   TARVIK_ZIP_TEXTS      INSTALLED=SOURCE, one a text
#   TARVIK_ZIP_TEXTS_DIR  where the copies are
#   TARVIK_ZIP_EXAMPLES   the sample logs, which go into examples/ as they are
#   TARVIK_CONTESTS       the contest definitions, which go into contests/ as they are
#   TARVIK_ZIP_CONTENT    every file the zip holds, by its place there
#
# Each copy has CR LF line ends, as Notepad and every Windows editor show them. In a
# page (.md) every link is made to hold in the zip: one to a page the zip holds points at
# its place there, one to the README at README.txt (a plain text, so without its anchor),
# one to a page the zip leaves out becomes its words and where the source keeps it.
# A link to nothing in the source stays as it is, for the test to name.
include_guard(GLOBAL)

set(TARVIK_ZIP_TEXTS README.txt=packaging/windows-README.txt LICENSE.txt=LICENSE
  docs/usage.md=docs/usage.md docs/formats.md=docs/formats.md
  docs/checking.md=docs/checking.md docs/contests.md=docs/contests.md
  docs/windows.md=docs/windows.md)
set(TARVIK_ZIP_TEXTS_DIR "${PROJECT_BINARY_DIR}/zip-texts")
file(GLOB TARVIK_ZIP_EXAMPLES "${PROJECT_SOURCE_DIR}/examples/*.TXT")
file(GLOB TARVIK_CONTESTS "${PROJECT_SOURCE_DIR}/contests/*.toml")
set(TARVIK_ZIP_CONTENT tarvik.exe)
foreach(pair IN LISTS TARVIK_ZIP_TEXTS)
  string(REGEX REPLACE "=.*" "" installed "${pair}")
  list(APPEND TARVIK_ZIP_CONTENT "${installed}")
endforeach()
foreach(log IN LISTS TARVIK_ZIP_EXAMPLES)
  get_filename_component(name "${log}" NAME)
  list(APPEND TARVIK_ZIP_CONTENT "examples/${name}")
endforeach()
foreach(contest IN LISTS TARVIK_CONTESTS)
  get_filename_component(name "${contest}" NAME)
  list(APPEND TARVIK_ZIP_CONTENT "contests/${name}")
endforeach()

# `from`, words of the page `page` that hold only where Tarvik is installed with its
# manual page, as the zip's copy says them instead. A `from` the page no longer holds
# stops the configuration, so that the page and its copy are mended together.
function(_tarvik_reword page_text source page from to)
  if(NOT source STREQUAL page)
    return()
  endif()
  string(FIND "${${page_text}}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${page} no longer says \"${from}\": mend its copy for the "
                        "Windows zip in ${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  endif()
  string(REPLACE "${from}" "${to}" text "${${page_text}}")
  set(${page_text} "${text}" PARENT_SCOPE)
endfunction()

function(_tarvik_zip_rewordings zip_text source)
  _tarvik_reword(${zip_text} "${source}" docs/usage.md
    "The [README](../README.md#usage) has the short form (in the Windows zip, `README.txt`);\n`man tarvik` has it all on one page."
    "[README.txt](../README.txt) has the short form.")
  set(${zip_text} "${${zip_text}}" PARENT_SCOPE)
endfunction()

# Where SOURCE ships, in `installed`; empty where it does not.
function(_tarvik_shipped_as source installed)
  set(name "")
  foreach(pair IN LISTS TARVIK_ZIP_TEXTS)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 1 from)
    if(from STREQUAL source)
      list(GET pair 0 name)
    endif()
  endforeach()
  set(${installed} "${name}" PARENT_SCOPE)
endfunction()

# `linked_text`, a page installed as `installed` from `source`, with its links made to hold
# in the zip.
function(_tarvik_zip_links linked_text installed source)
  set(text "${${linked_text}}")
  get_filename_component(source_folder "${source}" DIRECTORY)
  get_filename_component(installed_folder "${installed}" DIRECTORY)
  string(REGEX MATCHALL "\\[[^]\n]*\\]\\([^)\n ]*\\)" links "${text}")
  list(REMOVE_DUPLICATES links)
  foreach(link IN LISTS links)
    if(NOT link MATCHES "^\\[([^]]*)\\]\\(([^)#]*)(#[^)]*)?\\)$")
      continue()
    endif()
    set(words "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    set(anchor "${CMAKE_MATCH_3}")
    if(target STREQUAL "" OR target MATCHES "^[a-z]+:")
      continue()
    endif()
    cmake_path(SET aimed NORMALIZE "${source_folder}/${target}")
    if(aimed STREQUAL "README.md")
      set(aimed packaging/windows-README.txt)
      set(anchor "")
    endif()
    _tarvik_shipped_as("${aimed}" shipped)
    if(NOT shipped STREQUAL "")
      cmake_path(RELATIVE_PATH shipped BASE_DIRECTORY "${installed_folder}" OUTPUT_VARIABLE there)
      string(REPLACE "${link}" "[${words}](${there}${anchor})" text "${text}")
    elseif(EXISTS "${PROJECT_SOURCE_DIR}/${aimed}")
      get_filename_component(aimed_name "${aimed}" NAME)
      if(words STREQUAL aimed_name OR words STREQUAL "`${aimed_name}`")
        set(said "`${aimed}` in Tarvik's source")
      else()
        set(said "${words} (`${aimed}` in Tarvik's source)")
      endif()
      string(REPLACE "${link}" "${said}" text "${text}")
    endif()
  endforeach()
  set(${linked_text} "${text}" PARENT_SCOPE)
endfunction()

foreach(pair IN LISTS TARVIK_ZIP_TEXTS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 installed)
  list(GET pair 1 source)
  file(READ "${PROJECT_SOURCE_DIR}/${source}" content)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/${source}")
  string(REPLACE "\r\n" "\n" content "${content}")
  _tarvik_zip_rewordings(content "${source}")
  if(installed MATCHES "\\.md$")
    _tarvik_zip_links(content "${installed}" "${source}")
  endif()
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE "${TARVIK_ZIP_TEXTS_DIR}/${installed}" "${content}")
endforeach()
