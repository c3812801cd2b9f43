# The simulated management server for the tests of every program that talks
# to the server: the script and its C++ launcher.
add_library(quorlin_sim_quorlind STATIC ${PROJECT_SOURCE_DIR}/tests/support/sim_quorlind.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/sim_quorlind_engine.cpp)
target_include_directories(quorlin_sim_quorlind PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(quorlin_sim_quorlind PUBLIC quorlin_test_support quorlin_protocol)
