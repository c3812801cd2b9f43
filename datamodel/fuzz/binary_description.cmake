# The reader of the binary description files.
quorlin_fuzzer(binary_description_fuzzer SOURCES binary_description_fuzzer.cpp
  LIBS quorlin_filter_hooks CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/binary_description_corpus)
