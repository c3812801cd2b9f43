# Flash files, a print server's firmware images named in the forms.
quorlin_fuzzer(flash_files_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/flash_files_fuzzer.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/fuzz_support.cpp
               LIBS quorlin_datamodel quorlin_silent_hook quorlin_empty_timeout_hook
                 CORPUS ${CMAKE_CURRENT_LIST_DIR}/flash_files_seeds)
