# Writes the page as one file: web/index.html with its style, its script and the
# worker's script (the program's glue with the wasm inlined, then web/worker.js) put
# in where the page names them. One file opens from disk as well as from a server.
#
#   cmake -DWEB=web/ -DPROGRAM=tarvik-web.js -DVERSION=1.11 -DOUT=.../index.html -P web_page.cmake
cmake_policy(VERSION 3.20)
foreach(var IN ITEMS WEB PROGRAM VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_page.cmake: -D${var}=... is missing")
  endif()
endforeach()

file(READ "${WEB}/index.html" page)
file(READ "${WEB}/page.css" style)
file(READ "${WEB}/page.js" script)
file(READ "${PROGRAM}" program)
file(READ "${WEB}/worker.js" worker)
# A script's text ends at the first "</script", and "<!--" in it changes how the
# browser looks for that end: none of these may hold either.
foreach(part IN ITEMS style script program worker)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</script" at)
  string(FIND "${lower}" "</style" at_style)
  string(FIND "${lower}" "<!--" at_comment)
  if(NOT at EQUAL -1 OR NOT at_style EQUAL -1 OR NOT at_comment EQUAL -1)
    message(FATAL_ERROR "web_page.cmake: the ${part} holds </script, </style or <!--, "
      "which would end its element early")
  endif()
endforeach()
# Placeholders are replaced in the page's own text only, in the order they come in
# it: a part's text is never searched again. (No lists here: the scripts hold ';'.)
set(done "")
foreach(pair IN ITEMS "@STYLE@;style" "@VERSION@;VERSION" "@PROGRAM@;program" "@WORKER@;worker"
                      "@SCRIPT@;script")
  list(GET pair 0 mark)
  list(GET pair 1 part)
  string(FIND "${page}" "${mark}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "web_page.cmake: ${WEB}/index.html has no ${mark}")
  endif()
  string(SUBSTRING "${page}" 0 ${at} before)
  string(LENGTH "${mark}" mark_length)
  math(EXPR after_at "${at} + ${mark_length}")
  string(SUBSTRING "${page}" ${after_at} -1 after)
  string(APPEND done "${before}${${part}}")
  set(page "${after}")
endforeach()
string(APPEND done "${page}")
file(WRITE "${OUT}" "${done}")
