# Writes what a program prints for one argument (a built program's manual
# page or completion script, `cat` of a file) to a file, and a copy compressed
# as Debian ships manual pages and changelogs (gzip -9n: no name, no time
# stamp). Run with cmake -P and:
#   PROGRAM     the program
#   OPTION      its argument
#   OUTPUT      the file written
#   COMPRESSED  the compressed copy (optional)

get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${PROGRAM} ${OPTION} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} ${OPTION} failed (${status})")
endif()
if(COMPRESSED)
  execute_process(COMMAND gzip -9n -c ${OUTPUT} OUTPUT_FILE ${COMPRESSED} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE ${COMPRESSED})
    message(FATAL_ERROR "gzip ${OUTPUT} failed (${status})")
  endif()
endif()
