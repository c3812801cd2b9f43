# Tag files and the description list. The fuzzer works in a private root,
# which only test builds can set.
if(QUORLIN_TEST_SEAMS)
  quorlin_fuzzer(text_files_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_files_fuzzer.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/fuzz_support.cpp
                 LIBS quorlin_datamodel quorlin_silent_hook quorlin_empty_timeout_hook
                 CORPUS ${CMAKE_CURRENT_LIST_DIR}/text_files_seeds)
endif()
