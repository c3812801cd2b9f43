# The printer-type definition files: the .def syntax and the readers of
# printers.def, oppanel.def and status.def. The fuzzer works in a private
# root, which only test builds can set.
if(QUORLIN_TEST_SEAMS)
  quorlin_fuzzer(def_files_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/def_files_fuzzer.cpp
                 LIBS quorlin_datamodel quorlin_silent_hook quorlin_empty_timeout_hook
                 CORPUS ${CMAKE_CURRENT_LIST_DIR}/def_files_seeds)
endif()
