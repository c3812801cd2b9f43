# Installs the pixmap component into a scratch DESTDIR and checks that the
# sample printer-type definitions arrive where the client looks for them.
# Arguments: BUILD_DIR, INSTALL_DIR, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --component pixmap
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install of the pixmap component failed: ${status}")
endif()
foreach(file printers.def status.def laser/oppanel.def laser/status.def inkjet/oppanel.def)
  if(NOT EXISTS ${WORK_DIR}${INSTALL_DIR}/etc/pixmap/${file})
    message(FATAL_ERROR "not installed: etc/pixmap/${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
