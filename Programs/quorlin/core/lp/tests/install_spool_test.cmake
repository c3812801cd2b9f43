# Installs the lp component into scratch DESTDIRs: the spool directory under
# /var/spool with /usr/spool/quorlin a link to it, the BOOTP table's
# template; and a /usr/spool/quorlin that exists already is left as it is.
# Arguments: SOURCE_DIR, BUILD_DIR, INSTALL_DIR, WORK_DIR.
include(${SOURCE_DIR}/cmake/install-component.cmake)
function(install_into dir)
  quorlin_install_component(lp ${dir})
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})

# A fresh system: no /usr/spool at all.
set(fresh ${WORK_DIR}/fresh)
install_into(${fresh})
if(NOT IS_DIRECTORY ${fresh}/var/spool/quorlin)
  message(FATAL_ERROR "no spool directory /var/spool/quorlin")
endif()
if(NOT IS_SYMLINK ${fresh}/usr/spool/quorlin)
  message(FATAL_ERROR "/usr/spool/quorlin is not a link")
endif()
file(READ_SYMLINK ${fresh}/usr/spool/quorlin target)
if(NOT target STREQUAL "/var/spool/quorlin")
  message(FATAL_ERROR "/usr/spool/quorlin points at ${target}")
endif()
if(NOT EXISTS ${fresh}${INSTALL_DIR}/etc/bootptab)
  message(FATAL_ERROR "no BOOTP table template")
endif()
# Installing again changes nothing.
install_into(${fresh})

# A system whose /usr/spool/quorlin is a directory of its own.
set(kept ${WORK_DIR}/kept)
file(WRITE ${kept}/usr/spool/quorlin/vir_devices/d1 "device_name=d1\n")
install_into(${kept})
if(IS_SYMLINK ${kept}/usr/spool/quorlin OR NOT EXISTS ${kept}/usr/spool/quorlin/vir_devices/d1)
  message(FATAL_ERROR "an existing /usr/spool/quorlin was replaced")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
