# The NPA library's tests: codec and printers, the engine on a clock moved by
# hand, the process-wide library over loopback, and the simulated responder
# in namespaces of each case's own.
quorlin_gtest(npa_codec_test SOURCES npa_packet_test.cpp npa_trace_test.cpp LIBS quorlin_npa_codec)
quorlin_gtest(npa_engine_test SOURCES npa_engine_test.cpp npa_engine_trace_test.cpp
  LIBS quorlin_npa)
quorlin_gtest(npa_api_test SOURCES npa_api_test.cpp LIBS quorlin_npa)
netscout_netns_gtest(npa_live_test SOURCES npa_live_test.cpp LIBS quorlin_npa)
