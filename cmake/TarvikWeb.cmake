# The browser build (cmake/emscripten.cmake): two programs of the same sources and the page.
#
#   tarvik.js, tarvik.wasm   for node, on the machine's own files; tarvik-node runs it
#                            as a host program, and the end-to-end and property suites of
#                            a host build test that (the wasm-e2e presets)
#   tarvik-web.js            for the page's worker: a module with the wasm inlined, on a
#                            file system in memory
#   tarvik-1.11-web/         the page, index.html with everything in it, and LICENSE:
#                            works from disk and from any static host; served over
#                            http(s) it is an app too (sw.js, manifest.webmanifest,
#                            icon.svg), which opens offline
#   tarvik-1.11-web.zip      that folder, for the release
#
# Include at the end of the top-level list file, after the tarvik target.
include_guard(GLOBAL)

set(_tarvik_pre_js "${PROJECT_SOURCE_DIR}/web/program-pre.js")
set(_tarvik_common_link -sALLOW_MEMORY_GROWTH=1 "--pre-js=${_tarvik_pre_js}")

set_target_properties(tarvik PROPERTIES SUFFIX .js LINK_DEPENDS "${_tarvik_pre_js}")
target_link_options(tarvik PRIVATE ${_tarvik_common_link} -sENVIRONMENT=node -sNODERAWFS=1
  -sEXIT_RUNTIME=1)

add_executable(tarvik_web src/run/main.cpp)
target_link_libraries(tarvik_web PRIVATE tarvik_core)
set_target_properties(tarvik_web PROPERTIES OUTPUT_NAME tarvik-web SUFFIX .js
  LINK_DEPENDS "${_tarvik_pre_js}")
# A new instance for every run: main runs once and the runtime ends with it.
target_link_options(tarvik_web PRIVATE ${_tarvik_common_link} -sENVIRONMENT=worker
  -sMODULARIZE=1 -sEXPORT_NAME=tarvikProgram -sSINGLE_FILE=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']")

find_program(TARVIK_NODE NAMES node nodejs DOC "node, to run tarvik.js")
set(TARVIK_NODE_PROGRAM "${CMAKE_BINARY_DIR}/tarvik.js")
configure_file("${PROJECT_SOURCE_DIR}/tests/wasm/tarvik-node.sh.in" "${CMAKE_BINARY_DIR}/tarvik-node"
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

set(TARVIK_WEB_DIR "${CMAKE_BINARY_DIR}/tarvik-${PROJECT_VERSION}-web")
set(TARVIK_WEB_ZIP "${CMAKE_BINARY_DIR}/tarvik-${PROJECT_VERSION}-web.zip")
file(GLOB _tarvik_web_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*")
set(_tarvik_web_files index.html LICENSE sw.js manifest.webmanifest icon.svg)
list(TRANSFORM _tarvik_web_files PREPEND "${TARVIK_WEB_DIR}/" OUTPUT_VARIABLE _tarvik_web_outputs)
add_custom_command(OUTPUT ${_tarvik_web_outputs}
  COMMAND "${CMAKE_COMMAND}" "-DWEB=${PROJECT_SOURCE_DIR}/web"
    "-DPROGRAM=$<TARGET_FILE:tarvik_web>" "-DVERSION=${PROJECT_VERSION}"
    "-DOUT=${TARVIK_WEB_DIR}/index.html" -P "${CMAKE_CURRENT_LIST_DIR}/web_page.cmake"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${TARVIK_WEB_DIR}/LICENSE"
  DEPENDS tarvik_web ${_tarvik_web_sources} "${PROJECT_SOURCE_DIR}/LICENSE"
    "${CMAKE_CURRENT_LIST_DIR}/web_page.cmake"
  COMMENT "Writing the page ${TARVIK_WEB_DIR}/index.html" VERBATIM)
get_filename_component(_tarvik_web_name "${TARVIK_WEB_DIR}" NAME)
list(TRANSFORM _tarvik_web_files PREPEND "${_tarvik_web_name}/" OUTPUT_VARIABLE _tarvik_web_zipped)
add_custom_command(OUTPUT "${TARVIK_WEB_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E rm -f "${TARVIK_WEB_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${TARVIK_WEB_ZIP}" --format=zip
    ${_tarvik_web_zipped}
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  DEPENDS ${_tarvik_web_outputs}
  COMMENT "Packing ${TARVIK_WEB_ZIP}" VERBATIM)
add_custom_target(tarvik_web_page ALL DEPENDS "${TARVIK_WEB_ZIP}")
