# Fuzz targets. Their corpora always run as ordinary tests (label "fuzz"); the libFuzzer binaries
# are built only with clang and -DCLIENT_BUILD_FUZZ=ON.
option(CLIENT_BUILD_FUZZ "Build libFuzzer binaries (clang only)" OFF)

set(FUZZ_TARGETS reply save)

if(CLIENT_BUILD_TESTS)
  foreach(target ${FUZZ_TARGETS})
    add_executable(fuzz_${target}_replay ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${target}.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(fuzz_${target}_replay PRIVATE clientlib)
    target_compile_options(fuzz_${target}_replay PRIVATE ${WARN_FLAGS})
    add_test(NAME fuzz_${target}_corpus
      COMMAND fuzz_${target}_replay ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
    set_tests_properties(fuzz_${target}_corpus PROPERTIES LABELS fuzz ENVIRONMENT "TZ=UTC")
  endforeach()
endif()

if(CLIENT_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "CLIENT_BUILD_FUZZ needs clang; the fuzz binaries are not built")
  else()
    foreach(target ${FUZZ_TARGETS})
      add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${target}.cpp)
      target_link_libraries(fuzz_${target} PRIVATE clientlib)
      target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    endforeach()
  endif()
endif()
