# The Motif client's status rows on a private Xvfb: the first pass over
# many printers and the scroll from the first row to the last.
if(QUORLIN_MOTIF)
  set(status_support ${PROJECT_SOURCE_DIR}/tests/support)
  add_executable(bench_status_rows bench_status_rows.cpp bench_support.cpp
    ${status_support}/x_server.cpp)
  target_compile_definitions(bench_status_rows PRIVATE
    PIXMAP_DEFINITIONS="${PROJECT_SOURCE_DIR}/Programs/quorlin/motif/pixmap/defs"
    PIXMAP_PICTURES="${PROJECT_BINARY_DIR}/Programs/quorlin/motif/pixmap/pictures"
    RESOURCE_FILE="${PROJECT_SOURCE_DIR}/Programs/quorlin/motif/data/Quorlin")
  target_include_directories(bench_status_rows PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_status_rows PRIVATE quorlin_motif quorlin_client_core
    quorlin_pending_motif benchmark::benchmark)
  add_dependencies(bench_status_rows quorlin_pictures)
endif()
