# Formatter's copy of a job against cat.
add_executable(bench_formatter bench_formatter.cpp)
target_link_libraries(bench_formatter PRIVATE formatter_job_stream benchmark::benchmark)
