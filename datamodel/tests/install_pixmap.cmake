# Installs the pixmap component into a scratch DESTDIR and checks that the
# sample printer-type definitions arrive where the client looks for them.
# Arguments: SOURCE_DIR, BUILD_DIR, INSTALL_DIR, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
include(${SOURCE_DIR}/cmake/install-component.cmake)
quorlin_install_component(pixmap ${WORK_DIR})
foreach(file printers.def status.def laser/oppanel.def laser/status.def inkjet/oppanel.def)
  if(NOT EXISTS ${WORK_DIR}${INSTALL_DIR}/etc/pixmap/${file})
    message(FATAL_ERROR "not installed: etc/pixmap/${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
