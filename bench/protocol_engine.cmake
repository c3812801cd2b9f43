# The protocol engine against a minimal responder on loopback.
find_package(Threads REQUIRED)
add_executable(bench_protocol_engine bench_protocol_engine.cpp)
target_link_libraries(bench_protocol_engine PRIVATE quorlin_protocol quorlin_stderr_hook
  quorlin_empty_timeout_hook benchmark::benchmark Threads::Threads)
