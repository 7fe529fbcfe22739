# patchsign: the publisher's key pair and signed patch files for the hot update.
add_executable(patchsign tools/patchsign/main.cpp)
target_link_libraries(patchsign PRIVATE clientlib)
if(TARGET CLI11::CLI11)
  target_link_libraries(patchsign PRIVATE CLI11::CLI11)
endif()
target_compile_options(patchsign PRIVATE ${WARN_FLAGS})
