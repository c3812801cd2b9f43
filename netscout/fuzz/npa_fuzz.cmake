quorlin_fuzzer(npa_packet_fuzz SOURCES npa_packet_fuzz.cpp LIBS quorlin_npa
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/npa_packet_corpus)
if(TARGET npa_packet_fuzz)
  # The fake socket of the engine's tests.
  target_include_directories(npa_packet_fuzz PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../tests)
endif()
