# cmake -DCOMPILER=... -DSOURCE=... -DOUTPUT=... -P compile-description.cmake
# Compiles one description; its messages are shown only when it fails.
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${COMPILER} ${SOURCE} ${OUTPUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile (status ${status}):\n${out}${err}")
endif()
