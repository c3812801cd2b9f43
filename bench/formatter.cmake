# The Formatter program against cat, on a compiled sample queue.
add_executable(bench_formatter bench_formatter.cpp bench_support.cpp)
target_link_libraries(bench_formatter PRIVATE benchmark::benchmark)
target_compile_definitions(bench_formatter PRIVATE
  FORMATTER_PATH="$<TARGET_FILE:Formatter>"
  DESCRIPTIONS_DIR="${PROJECT_BINARY_DIR}/Programs/Digester/descriptions")
add_dependencies(bench_formatter Formatter descriptions)
