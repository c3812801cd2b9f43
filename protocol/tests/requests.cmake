# Every request family end to end against the simulated server, and the
# packet-size setting, which ends the program on a bad size.
quorlin_gtest(protocol_requests_test
  SOURCES engine_fixture.cpp requests_sim_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook quorlin_sim_quorlind quorlin_fake_qn_clock)
add_executable(qn_packet_size_probe packet_size_probe.cpp)
target_link_libraries(qn_packet_size_probe PRIVATE quorlin_protocol quorlin_stderr_hook
  quorlin_empty_timeout_hook)
quorlin_gtest(protocol_packet_size_test SOURCES packet_size_test.cpp LIBS quorlin_paths)
add_dependencies(protocol_packet_size_test qn_packet_size_probe)
# Replies that begin and stall for good, for the requests that wait for them.
quorlin_gtest(protocol_stalled_reply_test
  SOURCES engine_fixture.cpp stalled_reply_sim_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook quorlin_sim_quorlind quorlin_fake_qn_clock)
