quorlin_fuzzer(npa_packet_fuzz SOURCES npa_packet_fuzz.cpp LIBS netscout_core
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/npa_packet_corpus)
