# cmake -DPLUGIN=file -DNM=nm -DOUTPUT=file -P plugin_exports.cmake: the linker's dynamic list of
# the names the plug-in defines or needs (its dynamic symbols that no library version marks),
# so that the program exports just those and the plug-in binds to the program's own copy of
# each: one state, one copy of a function or variable both use.
execute_process(COMMAND ${NM} -D --format=posix ${PLUGIN} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${PLUGIN}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_.$]+) ")
    string(APPEND list "  ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
string(APPEND list "};\n")
# Rewritten only when it changes, so an unchanged plug-in relinks no program.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL list)
  file(WRITE ${OUTPUT} "${list}")
endif()
