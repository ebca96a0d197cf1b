# Runs e2e_driver on one self-test case and checks its exit status, its report and what it
# leaves under the work root. With -DMODE=show it instead shows a copy of the case and
# checks that what the driver prints is the hand-written SHOWN, and that the copy is left
# as it was.
#
#   cmake -DDRIVER=... -DTOOL=... -DWORK_ROOT=... -DCASE=... -DNAME=...
#         [-DMODE=show -DSHOWN=...] -P check_driver.cmake

set(work "${WORK_ROOT}/${NAME}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

function(run_driver out_status out_report)
  execute_process(COMMAND "${DRIVER}" ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE report)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_report} "${report}" PARENT_SCOPE)
endfunction()

function(list_tree out_var root)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
  list(SORT entries)
  set(${out_var} "${entries}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "show")
  get_filename_component(name "${CASE}" NAME)
  set(copy "${work}/${name}")
  file(COPY "${CASE}" DESTINATION "${work}")
  file(MAKE_DIRECTORY "${work}/runs")
  execute_process(COMMAND "${DRIVER}" --show "${TOOL}" "${copy}" "${work}/runs"
    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE report)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "--show gave status ${status}, report:\n${report}")
  endif()
  file(WRITE "${work}/shown" "${shown}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SHOWN}" "${work}/shown"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "--show printed\n${shown}\nnot what ${SHOWN} holds")
  endif()
  # Showing writes nothing into the case.
  list_tree(want "${CASE}")
  list_tree(got "${copy}")
  if(NOT want STREQUAL got)
    message(FATAL_ERROR "the shown case holds\n  ${got}\ninstead of\n  ${want}")
  endif()
  foreach(entry IN LISTS want)
    if(NOT IS_DIRECTORY "${CASE}/${entry}")
      execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
        "${CASE}/${entry}" "${copy}/${entry}" RESULT_VARIABLE changed)
      if(changed)
        message(FATAL_ERROR "showing changed ${entry} of the case")
      endif()
    endif()
  endforeach()
  list_tree(left "${work}/runs")
  if(left)
    message(FATAL_ERROR "run directories left behind: ${left}")
  endif()
  file(REMOVE_RECURSE "${work}")
  return()
endif()

# Read line by line rather than as a CMake list, which would not split at a ; after a [.
file(READ "${CASE}/driver_expect" expect)
string(FIND "${expect}" "\n" end)
string(SUBSTRING "${expect}" 0 ${end} want_status)
math(EXPR start "${end} + 1")
string(SUBSTRING "${expect}" ${start} -1 expect)

run_driver(status report "${TOOL}" "${CASE}" "${work}")
if(NOT status STREQUAL want_status)
  message(FATAL_ERROR "driver exited with ${status}, expected ${want_status}; report:\n${report}")
endif()

# A pattern starting with ! must not match: the driver must not report what is right as wrong.
while(NOT expect STREQUAL "")
  string(FIND "${expect}" "\n" end)
  string(SUBSTRING "${expect}" 0 ${end} pattern)
  math(EXPR start "${end} + 1")
  string(SUBSTRING "${expect}" ${start} -1 expect)
  if(pattern MATCHES "^!(.*)$")
    if(report MATCHES "${CMAKE_MATCH_1}")
      message(FATAL_ERROR "report matches /${CMAKE_MATCH_1}/ but must not:\n${report}")
    endif()
  elseif(NOT report MATCHES "${pattern}")
    message(FATAL_ERROR "report lacks /${pattern}/:\n${report}")
  endif()
endwhile()

# A passing case cleans up after itself; a failing one keeps exactly its run directory.
file(GLOB left LIST_DIRECTORIES true "${work}/*")
list(LENGTH left kept)
if(status STREQUAL "0" AND NOT kept EQUAL 0)
  message(FATAL_ERROR "a passing case left ${left} behind")
elseif(status STREQUAL "1")
  if(NOT kept EQUAL 1 OR NOT IS_DIRECTORY "${left}")
    message(FATAL_ERROR "a failing case must keep one run directory, found: ${left}")
  endif()
  string(FIND "${report}" "run directory kept: ${left}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the report does not name the kept directory ${left}:\n${report}")
  endif()
endif()
file(REMOVE_RECURSE "${work}")
