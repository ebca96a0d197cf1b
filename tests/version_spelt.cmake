# The tests spell the version where the program prints it (the banner, the usage line,
# --version); this ties every such spelling to the one the project declares, so that a new
# version is one edit of CMakeLists.txt and of the tests this names.
#
#   cmake -DVERSION=... -DTESTS=<the tests folder> -P version_spelt.cmake

file(GLOB_RECURSE files LIST_DIRECTORIES false "${TESTS}/*")
set(found 0)
set(wrong "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "Tarvik version [0-9]")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "Tarvik version [0-9][0-9.]*[0-9]" spelt "${line}")
    foreach(one IN LISTS spelt)
      math(EXPR found "${found} + 1")
      if(NOT one STREQUAL "Tarvik version ${VERSION}")
        string(APPEND wrong "  ${file}: ${one}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found EQUAL 0)
  message(FATAL_ERROR "no test spells the version: the check looks in the wrong place")
endif()
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "the project's version is ${VERSION}, but these tests spell another:\n${wrong}")
endif()
message(STATUS "${found} spellings of version ${VERSION}")
