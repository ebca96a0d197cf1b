# End-to-end cases: each directory under cases/ runs the tool through e2e_driver, once, or
# once for each run its table names.
#
#   include(e2e/e2e_cases.cmake)
#   tarvik_add_e2e_cases(BINARY [WRAPPER]) # one test e2e.<case> per directory cases/<case>/,
#                                         # each running BINARY (behind WRAPPER, if given);
#                                         # for a table case, one e2e.<case>.<log>.<set> a run
#   tarvik_add_e2e_driver_selftest()      # proves the driver can tell right from wrong
include_guard(GLOBAL)

# Both functions need the driver; whichever runs first builds it.
function(_tarvik_add_e2e_driver)
  if(NOT TARGET e2e_driver)
    add_executable(e2e_driver "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/e2e_driver.cpp"
      "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/case_generator.cpp")
    target_link_libraries(e2e_driver PRIVATE tarvik_test_support)
  endif()
endfunction()

# Sorted so test order, and therefore ctest output, is the same on every machine.
function(_tarvik_e2e_case_dirs out_var parent)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true "${parent}/*")
  set(dirs "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}")
      list(APPEND dirs "${entry}")
    endif()
  endforeach()
  list(SORT dirs)
  set(${out_var} "${dirs}" PARENT_SCOPE)
endfunction()

function(tarvik_add_e2e_cases binary)
  _tarvik_add_e2e_driver()
  set(wrapper "${ARGV1}")
  set(work_root "${CMAKE_CURRENT_BINARY_DIR}/e2e-work")
  file(MAKE_DIRECTORY "${work_root}")
  _tarvik_e2e_case_dirs(cases "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/cases")
  foreach(case_dir IN LISTS cases)
    get_filename_component(name "${case_dir}" NAME)
    if(EXISTS "${case_dir}/table")
      _tarvik_e2e_table_runs(runs "${case_dir}/table")
    else()
      set(runs "")
    endif()
    set(tests "")
    if(runs)
      foreach(run IN LISTS runs)
        string(REPLACE "." ";" log_and_set "${run}")
        list(APPEND tests "e2e.${name}.${run}")
        add_test(NAME "e2e.${name}.${run}"
          COMMAND e2e_driver "${binary}" "${case_dir}" "${work_root}" ${log_and_set})
      endforeach()
    else()
      list(APPEND tests "e2e.${name}")
      add_test(NAME "e2e.${name}" COMMAND e2e_driver "${binary}" "${case_dir}" "${work_root}")
    endif()
    set_tests_properties(${tests} PROPERTIES LABELS e2e TIMEOUT 60 SKIP_RETURN_CODE 77)
    if(wrapper)
      set_tests_properties(${tests} PROPERTIES ENVIRONMENT "TARVIK_TEST_WRAPPER=${wrapper}")
    endif()
  endforeach()
endfunction()

# The runs of a table case as LOG.SET, one for each set on each line "LOG SET [SET...]".
# The driver reads the same file and refuses what this reads differently.
function(_tarvik_e2e_table_runs out_var table)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  file(STRINGS "${table}" lines)
  set(runs "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE " +" ";" words "${line}")
    list(POP_FRONT words log)
    foreach(set IN LISTS words)
      list(APPEND runs "${log}.${set}")
    endforeach()
  endforeach()
  set(${out_var} "${runs}" PARENT_SCOPE)
endfunction()

# Each case under driver_selftest/ holds a driver_expect file: the driver's exit status on
# the first line, then one regular expression per line that its stderr report must match
# (or, after a leading !, must not).
function(tarvik_add_e2e_driver_selftest)
  _tarvik_add_e2e_driver()
  set(here "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  if(NOT TARGET e2e_fake_tool)
    add_executable(e2e_fake_tool "${here}/fake_tool.cpp")
  endif()
  set(work_root "${CMAKE_CURRENT_BINARY_DIR}/e2e-selftest-work")
  # The fake tool runs here, so a wrapper set for the binary under test must not apply.
  set(no_wrapper "TARVIK_TEST_WRAPPER=")
  file(MAKE_DIRECTORY "${work_root}")
  set(check "${CMAKE_COMMAND}" "-DDRIVER=$<TARGET_FILE:e2e_driver>"
    "-DTOOL=$<TARGET_FILE:e2e_fake_tool>" "-DWORK_ROOT=${work_root}")

  # Run directories kept by the cases that must fail are removed once they have all run.
  add_test(NAME e2e_driver.selftest_cleanup
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${work_root}/plain")
  set_tests_properties(e2e_driver.selftest_cleanup PROPERTIES FIXTURES_CLEANUP e2e_driver_plain)

  _tarvik_e2e_case_dirs(cases "${here}/driver_selftest")
  foreach(case_dir IN LISTS cases)
    get_filename_component(name "${case_dir}" NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${case_dir}/driver_expect")
    file(STRINGS "${case_dir}/driver_expect" want_status LIMIT_COUNT 1)

    # The bare verdict as ctest sees it: a driver that passes everything fails these.
    add_test(NAME "e2e_driver.selftest_${name}"
      COMMAND e2e_driver "$<TARGET_FILE:e2e_fake_tool>" "${case_dir}" "${work_root}/plain")
    set_tests_properties("e2e_driver.selftest_${name}" PROPERTIES
      LABELS e2e_driver FIXTURES_REQUIRED e2e_driver_plain ENVIRONMENT "${no_wrapper}")
    if(NOT want_status STREQUAL "0")
      set_tests_properties("e2e_driver.selftest_${name}" PROPERTIES WILL_FAIL TRUE)
    endif()

    # The exact status and the report's content, so a driver failing for the wrong reason
    # does not pass either.
    add_test(NAME "e2e_driver.selftest_${name}_report"
      COMMAND ${check} "-DCASE=${case_dir}" "-DNAME=${name}_report" -P "${here}/check_driver.cmake")
    set_tests_properties("e2e_driver.selftest_${name}_report" PROPERTIES
      LABELS e2e_driver ENVIRONMENT "${no_wrapper}")
  endforeach()

  add_test(NAME e2e_driver.selftest_show
    COMMAND ${check} "-DCASE=${here}/driver_selftest/pass_full" -DNAME=show -DMODE=show
      "-DSHOWN=${here}/driver_show_selftest/pass_full.shown" -P "${here}/check_driver.cmake")
  set_tests_properties(e2e_driver.selftest_show PROPERTIES
    LABELS e2e_driver ENVIRONMENT "${no_wrapper}")

  # The case's stdout starts with what only the wrapper prints, so it passes behind the
  # wrapper and fails without it: the driver does run the binary through the wrapper.
  set(wrapped "${here}/driver_wrapper_selftest/pass_wrapped")
  add_test(NAME e2e_driver.selftest_wrapper
    COMMAND e2e_driver "$<TARGET_FILE:e2e_fake_tool>" "${wrapped}" "${work_root}/wrapped")
  set_tests_properties(e2e_driver.selftest_wrapper PROPERTIES LABELS e2e_driver
    FIXTURES_REQUIRED e2e_driver_wrapped ENVIRONMENT "TARVIK_TEST_WRAPPER=$<TARGET_FILE:e2e_fake_tool> --wrap")
  add_test(NAME e2e_driver.selftest_wrapper_missing
    COMMAND e2e_driver "$<TARGET_FILE:e2e_fake_tool>" "${wrapped}" "${work_root}/wrapped")
  set_tests_properties(e2e_driver.selftest_wrapper_missing PROPERTIES LABELS e2e_driver
    WILL_FAIL TRUE ENVIRONMENT "${no_wrapper}" FIXTURES_REQUIRED e2e_driver_wrapped)
  add_test(NAME e2e_driver.selftest_wrapper_cleanup
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${work_root}/wrapped")
  set_tests_properties(e2e_driver.selftest_wrapper_cleanup PROPERTIES
    FIXTURES_CLEANUP e2e_driver_wrapped)
endfunction()
