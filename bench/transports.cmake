# A 256 MiB job through netfeed and npafeed to a sink on loopback, at
# loopback's MTU and at 1500, beside nc sending the same job to the same sink;
# npafeed's management server is the simulated one of the tests.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_executable(transport_sink transport_sink.cpp)
add_executable(bench_transports bench_transports.cpp bench_support.cpp)
target_link_libraries(bench_transports PRIVATE benchmark::benchmark)
target_compile_definitions(bench_transports PRIVATE
  NETFEED_PATH="$<TARGET_FILE:netfeed>"
  NPAFEED_PATH="$<TARGET_FILE:npafeed>"
  QUORLIN_PYTHON="${Python3_EXECUTABLE}"
  SIM_QUORLIND="${PROJECT_SOURCE_DIR}/tests/support/sim_quorlind.py"
  SINK_PATH="$<TARGET_FILE:transport_sink>")
add_dependencies(bench_transports netfeed npafeed transport_sink)
