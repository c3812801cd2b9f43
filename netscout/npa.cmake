# NPA: the packet codec and its trace printers (npafeed links these too), and
# netscout's NPA engine over UDP.
add_library(quorlin_npa_codec STATIC
  ${CMAKE_CURRENT_LIST_DIR}/npa_packet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npa_trace.cpp)
target_include_directories(quorlin_npa_codec PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_library(quorlin_npa STATIC
  ${CMAKE_CURRENT_LIST_DIR}/npa_debug.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npa_socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npa_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/npa.cpp)
target_link_libraries(quorlin_npa PUBLIC quorlin_npa_codec)

set(NPA_TESTS ${CMAKE_CURRENT_LIST_DIR}/tests)

if(QUORLIN_TEST_SEAMS)
  quorlin_gtest(npa_codec_test
    SOURCES ${NPA_TESTS}/npa_packet_test.cpp ${NPA_TESTS}/npa_trace_test.cpp
    LIBS quorlin_npa)
  quorlin_gtest(npa_engine_test
    SOURCES ${NPA_TESTS}/npa_engine_test.cpp ${NPA_TESTS}/npa_engine_trace_test.cpp
    LIBS quorlin_npa)
  quorlin_gtest(npa_api_test SOURCES ${NPA_TESTS}/npa_api_test.cpp LIBS quorlin_npa)

  # Against the simulated responder, in a network namespace of the test's own.
  add_executable(npa_live_test ${NPA_TESTS}/npa_live_test.cpp)
  target_link_libraries(npa_live_test PRIVATE quorlin_npa quorlin_test_support
    GTest::gtest GTest::gtest_main)
  add_test(NAME npa_live
    COMMAND ${NPA_TESTS}/npa_netns.sh $<TARGET_FILE:npa_live_test> --gtest_filter=-*Slow*)
  add_test(NAME npa_live_slow
    COMMAND ${NPA_TESTS}/npa_netns.sh $<TARGET_FILE:npa_live_test> --gtest_filter=*Slow*)
  set_tests_properties(npa_live PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS netns)
  set_tests_properties(npa_live_slow PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS "netns;slow")
endif()

quorlin_fuzzer(npa_packet_fuzz
  SOURCES ${NPA_TESTS}/npa_packet_fuzz.cpp
  LIBS quorlin_npa
  CORPUS ${NPA_TESTS}/npa_packet_corpus)
