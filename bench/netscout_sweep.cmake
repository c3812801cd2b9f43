# Sweeps of netscout over a /24 and a /16 of loopback addresses in a network
# namespace, against their lower bound and against nmap (over the /16 only
# when QUORLIN_BENCH_NMAP16 is set).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(netscout_support ${PROJECT_SOURCE_DIR}/tests/support)
add_executable(bench_netscout_sweep bench_netscout_sweep.cpp bench_support.cpp
  ${netscout_support}/netscout_netns.cpp ${netscout_support}/netscout_snmpd.cpp
  ${netscout_support}/netscout_mib_fixture.cpp ${netscout_support}/temp_root.cpp
  ${netscout_support}/wait_until.cpp)
target_compile_definitions(bench_netscout_sweep PRIVATE
  QUORLIN_BINARY_DIR="${PROJECT_BINARY_DIR}"
  QUORLIN_PYTHON="${Python3_EXECUTABLE}"
  NETSCOUT_SUPPORT_DIR="${netscout_support}")
target_link_libraries(bench_netscout_sweep PRIVATE benchmark::benchmark)
add_dependencies(bench_netscout_sweep netscout)
