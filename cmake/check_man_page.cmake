# cmake -DGROFF=groff -DPAGE=man/tarvik.1 -DVERSION=1.11 -P check_man_page.cmake
#
# The page must render without a single groff warning, carry every section a reader
# looks for, give every option its paragraph, and name the version being built.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (status ${status}):\n${output}")
endif()

file(STRINGS "${PAGE}" headings REGEX "^\\.SH ")
set(missing "")
foreach(section IN ITEMS NAME SYNOPSIS DESCRIPTION "LOG FORMATS" OPTIONS FILES "EXIT STATUS"
                         ENVIRONMENT EXAMPLES BUGS AUTHORS COPYRIGHT "SEE ALSO")
  if(NOT ".SH ${section}" IN_LIST headings AND NOT ".SH \"${section}\"" IN_LIST headings)
    list(APPEND missing "${section}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} has no section ${missing}")
endif()

# Every option has a paragraph of its own under OPTIONS: a .TP whose tag line names it
# (in troff a dash is written \-).
file(READ "${PAGE}" page)
string(REGEX MATCH "\n\\.SH OPTIONS\n.*\n\\.SH FILES\n" options "${page}")
foreach(option IN ITEMS --utf8 --dupes -o --output-dir -h --help --version)
  string(REPLACE "-" "\\\\-" pattern "${option}")
  if(NOT options MATCHES "\n\\.TP\n\\.[A-Z]+ [^\n]*${pattern}([ \",=]|\n)")
    list(APPEND missing "${option}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} has no paragraph under OPTIONS for ${missing}")
endif()

file(STRINGS "${PAGE}" title REGEX "^\\.TH ")
if(NOT title MATCHES "\"Tarvik ${VERSION}\"")
  message(FATAL_ERROR "${PAGE} does not name Tarvik ${VERSION} in its title line: ${title}")
endif()
