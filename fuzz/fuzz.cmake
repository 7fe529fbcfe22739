# Fuzz targets. Their corpora always run as ordinary tests (label "fuzz"); the libFuzzer binaries
# are built only with clang and -DCLIENT_BUILD_FUZZ=ON (preset "fuzz", run by scripts/fuzz.sh).
option(CLIENT_BUILD_FUZZ "Build libFuzzer binaries (clang only)" OFF)

set(FUZZ_TARGETS reply save layout patch archive)

if(CLIENT_BUILD_TESTS)
  foreach(target ${FUZZ_TARGETS})
    add_executable(fuzz_${target}_replay ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${target}.cpp ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(fuzz_${target}_replay PRIVATE clientlib)
    # The layout target writes its pictures with SDL_image itself.
    target_link_libraries(fuzz_${target}_replay PRIVATE SDL2_image::SDL2_image)
    target_compile_options(fuzz_${target}_replay PRIVATE ${WARN_FLAGS})
    target_compile_definitions(fuzz_${target}_replay PRIVATE CLIENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME fuzz_${target}_corpus
      COMMAND fuzz_${target}_replay ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
    set_tests_properties(fuzz_${target}_corpus PROPERTIES LABELS fuzz ENVIRONMENT "TZ=UTC")
  endforeach()

  # Writes the seed corpora of the layout, patch and archive targets (run once, output committed).
  add_executable(fuzz_corpus_gen EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/fuzz/corpus_gen.cpp)
  # It writes its archives with the archive library itself (the client opens it at run time).
  target_link_libraries(fuzz_corpus_gen PRIVATE clientlib devserverworld PkgConfig::LIBZIP)
  target_compile_options(fuzz_corpus_gen PRIVATE ${WARN_FLAGS})
  target_compile_definitions(fuzz_corpus_gen PRIVATE CLIENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

if(CLIENT_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "CLIENT_BUILD_FUZZ needs clang; the fuzz binaries are not built")
  else()
    foreach(target ${FUZZ_TARGETS})
      add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${target}.cpp)
      target_link_libraries(fuzz_${target} PRIVATE clientlib SDL2_image::SDL2_image)
      target_compile_definitions(fuzz_${target} PRIVATE CLIENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    endforeach()
  endif()
endif()
