# quorlin_install_component(component destdir): `cmake --install` of one
# component of the build tree BUILD_DIR into a scratch DESTDIR, for the tests
# that read an installed tree; a failed install ends the script.
function(quorlin_install_component component destdir)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${destdir}
                          ${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${component}
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "install of the ${component} component into ${destdir} failed: ${status}")
  endif()
endfunction()
