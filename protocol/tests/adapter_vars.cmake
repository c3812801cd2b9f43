# Adapter variable lists.
quorlin_gtest(protocol_adapter_vars_test
  SOURCES adapter_vars_test.cpp
  LIBS quorlin_protocol quorlin_stderr_hook)
quorlin_gtest(protocol_adapter_vars_sim_test
  SOURCES adapter_vars_sim_test.cpp engine_fixture.cpp
  LIBS quorlin_protocol quorlin_stderr_hook quorlin_sim_quorlind quorlin_fake_qn_clock)
