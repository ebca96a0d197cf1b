# cmake -DGZIP=gzip -DIN=file -DOUT=file.gz -P gzip_file.cmake
#
# OUT becomes IN compressed as Debian wants it: gzip -9n, the best compression and
# neither the file's name nor its time in the header, so the bytes depend on IN alone.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${GZIP}" -9n -c "${IN}" OUTPUT_FILE "${OUT}.tmp"
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "${GZIP} -9n -c ${IN} failed (${status}): ${error}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
