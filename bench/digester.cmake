# The description compiler over generated descriptions, run in-process: the
# program would also record each description in the installation's
# description list, which a release build cannot move out of the machine's
# installation tree.
add_executable(bench_digester bench_digester.cpp)
target_link_libraries(bench_digester PRIVATE digester_compiler quorlin_filter_hooks
  benchmark::benchmark)
