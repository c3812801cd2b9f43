# Installs the pixmap component into a scratch DESTDIR, which the tests of
# the installed pictures and definitions then read.
# Arguments: SOURCE_DIR, BUILD_DIR, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
include(${SOURCE_DIR}/cmake/install-component.cmake)
quorlin_install_component(pixmap ${WORK_DIR})
