# The character client's start to its first full status screen against a
# minimal management server, next to the raw exchange of the same replies.
find_package(Threads REQUIRED)
find_program(QUORLIN_TMUX_PROGRAM tmux REQUIRED)
set(status_support ${PROJECT_SOURCE_DIR}/tests/support)
add_executable(bench_status_screen bench_status_screen.cpp bench_support.cpp
  ${status_support}/tmux_session.cpp ${status_support}/temp_root.cpp)
target_compile_definitions(bench_status_screen PRIVATE
  QUORLIN_TMUX="${QUORLIN_TMUX_PROGRAM}"
  QUORLIN_BINARY_DIR="${PROJECT_BINARY_DIR}"
  QUORLIN_CHAR="$<TARGET_FILE:quorlin_char>"
  FORM_TREE="${PROJECT_BINARY_DIR}/Programs/quorlin/core/etc/ldd.b")
target_include_directories(bench_status_screen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_status_screen PRIVATE quorlin_protocol quorlin_stderr_hook
  quorlin_empty_timeout_hook benchmark::benchmark Threads::Threads)
add_dependencies(bench_status_screen quorlin_char quorlin_form_tree)
