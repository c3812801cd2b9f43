# The NPA engine's tests: the engine on a clock moved by hand, the
# process-wide library over loopback, and the simulated responder in
# namespaces of each case's own.
quorlin_gtest(npa_engine_test SOURCES npa_engine_test.cpp npa_engine_trace_test.cpp
  LIBS netscout_core)
quorlin_gtest(npa_api_test SOURCES npa_api_test.cpp LIBS netscout_core)
quorlin_netns_gtest(npa_live_test SOURCES npa_live_test.cpp LIBS netscout_core)
