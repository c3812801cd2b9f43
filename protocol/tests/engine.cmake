# The protocol engine and its time-outs, against a peer socket on loopback
# and a fake clock.
quorlin_gtest(protocol_engine_test
  SOURCES engine_fixture.cpp engine_send_test.cpp engine_receive_test.cpp engine_timeout_test.cpp
    engine_trace_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook quorlin_fake_qn_clock)
quorlin_gtest(protocol_engine_sim_test
  SOURCES engine_fixture.cpp engine_sim_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook quorlin_sim_quorlind quorlin_fake_qn_clock)
