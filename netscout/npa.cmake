# NPA: the packet codec and its trace printers (the TCP transport links these
# too), and netscout's NPA engine over UDP on netscout's clock and trace.
add_library(quorlin_npa_codec STATIC
  ${CMAKE_CURRENT_LIST_DIR}/npa_packet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npa_trace.cpp)
target_include_directories(quorlin_npa_codec PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_library(quorlin_npa STATIC
  ${CMAKE_CURRENT_LIST_DIR}/npa_socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npa_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npa.cpp)
target_link_libraries(quorlin_npa PUBLIC quorlin_npa_codec netscout_core)
