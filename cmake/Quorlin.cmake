# Shared build helpers.

# The installation directory that every program's data lives under.
set(QUORLIN_INSTALL_DIR "/usr/quorlin")

# One folder per language, holding its message catalogue "Quorlin.cat" and
# the client's help file "quorlin.help".
set(QUORLIN_CATALOGS_DIR "${QUORLIN_INSTALL_DIR}/etc/catalogs")

# quorlin_add_subfolders(a b c): add the listed subfolders that exist.
function(quorlin_add_subfolders)
  foreach(folder IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

# quorlin_tests(folder): add a folder's tests/ in test builds only.
function(quorlin_tests)
  if(QUORLIN_TEST_SEAMS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endfunction()

# quorlin_gtest(name SOURCES ... LIBS ...): one GoogleTest executable whose
# cases ctest runs one by one.
function(quorlin_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} quorlin_test_support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# quorlin_program(name SOURCES ... LIBS ...): an installed program.
function(quorlin_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  install(TARGETS ${name} RUNTIME DESTINATION ${QUORLIN_INSTALL_DIR}/bin)
endfunction()

# quorlin_catalogue_data(file ...): files that the programs read from the
# language's catalogs folder (the catalogue, the help file), installed for the
# language "C", which the stock English language names link to.
function(quorlin_catalogue_data)
  install(FILES ${ARGN} DESTINATION ${QUORLIN_CATALOGS_DIR}/C)
endfunction()

# quorlin_fuzzer(name SOURCES ... LIBS ... CORPUS dir): a libFuzzer target,
# built only with QUORLIN_FUZZ. In test builds a short bounded run over the
# seed corpus is part of ctest; `make fuzz` runs it longer.
function(quorlin_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT QUORLIN_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT F_CORPUS)
    set(F_CORPUS "")
  endif()
  if(QUORLIN_TEST_SEAMS)
    # New inputs go to a folder of the build tree, never into the seeds.
    add_test(NAME fuzz.${name}
             COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-fuzzer $<TARGET_FILE:${name}>
                     ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus "${F_CORPUS}")
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 900 LABELS fuzz)
  endif()
endfunction()

# quorlin_netns_gtest(name SOURCES ... LIBS ...): a GoogleTest executable
# whose every case runs in network namespaces of its own (label "netns";
# skipped with status 77 where namespaces are refused).
function(quorlin_netns_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:quorlin_netns_main>)
  target_link_libraries(${name} PRIVATE ${T_LIBS} quorlin_netns_harness GTest::gmock GTest::gtest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS netns)
endfunction()

# quorlin_compile_description(source output): compiles a description text
# into output.b with the build's own Digester run, which never touches the
# installed description list; output.b is added to the caller's `compiled`.
function(quorlin_compile_description source output)
  set(script ${PROJECT_SOURCE_DIR}/cmake/compile-description.cmake)
  add_custom_command(OUTPUT ${output}.b
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=$<TARGET_FILE:description_build_compiler> -DSOURCE=${source}
            -DOUTPUT=${output} -P ${script}
    DEPENDS description_build_compiler ${source} ${script}
    COMMENT "Compiling description ${source}")
  set(compiled ${compiled} ${output}.b PARENT_SCOPE)
endfunction()
