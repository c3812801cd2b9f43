# Printer view files, read at start-up from the user's ".quorlin" directory.
quorlin_fuzzer(view_files_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_files_fuzzer.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/fuzz_support.cpp
               LIBS quorlin_datamodel quorlin_silent_hook quorlin_empty_timeout_hook
                 CORPUS ${CMAKE_CURRENT_LIST_DIR}/view_files_seeds)
