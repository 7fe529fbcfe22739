# Build-time tools and the build's resource folder.

# The local server finds its fixtures and settings in the source tree unless told otherwise.
target_compile_definitions(devserver PRIVATE DEVSERVER_DATA_DIR="${CMAKE_SOURCE_DIR}/devserver")

# artgen: placeholder art generator. cairo draws the shapes (anti-aliased paths and gradients) and,
# through FreeType, the labels; LAME and libvorbis write the sounds named .mp3 and .ogg.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
add_executable(artgen tools/artgen/main.cpp tools/artgen/Colour.cpp tools/artgen/Canvas.cpp
  tools/artgen/Label.cpp tools/artgen/Picture.cpp tools/artgen/Sound.cpp tools/artgen/Family.cpp
  tools/artgen/families/Shapes.cpp tools/artgen/families/Surfaces.cpp tools/artgen/families/Icons.cpp
  tools/artgen/families/People.cpp tools/artgen/families/Figures.cpp tools/artgen/families/Effects.cpp
  tools/artgen/families/Places.cpp)
target_include_directories(artgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(artgen PRIVATE SDL2::SDL2 SDL2_image::SDL2_image PkgConfig::CAIRO PkgConfig::VORBISENC
  ${MP3LAME_LIBRARY} nlohmann_json::nlohmann_json Threads::Threads)
if(TARGET CLI11::CLI11)
  target_link_libraries(artgen PRIVATE CLI11::CLI11)
endif()
target_compile_options(artgen PRIVATE ${WARN_FLAGS})

# The resource folder of this build: the folder that holds "assets/" (and the kit's "ui/assets/").
# Point the client's resource root at it.
set(CLIENT_RESOURCE_DIR ${CMAKE_BINARY_DIR}/res)
set(CLIENT_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
if(NOT EXISTS ${CLIENT_CJK_FONT})
  message(FATAL_ERROR "${CLIENT_CJK_FONT} is missing: install fonts-wqy-microhei (scripts/install-deps.sh)")
endif()

# Every source asset is an input, so a changed file or manifest reruns artgen, which copies only what
# changed and redraws only entries whose definition changed.
file(GLOB_RECURSE CLIENT_ASSET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(ARTGEN_STAMP ${CMAKE_BINARY_DIR}/artgen.stamp)
add_custom_command(
  OUTPUT ${ARTGEN_STAMP}
  COMMAND artgen --manifest ${CMAKE_SOURCE_DIR}/assets/art --source ${CMAKE_SOURCE_DIR}
          --out ${CLIENT_RESOURCE_DIR} --font ${CLIENT_CJK_FONT} --stamp ${ARTGEN_STAMP}
  DEPENDS artgen ${CLIENT_ASSET_SOURCES}
  COMMENT "Resource folder: copying assets, drawing placeholders"
  VERBATIM)

# The default font of every text, built from the Debian CJK font (a TrueType collection; loaders take its
# first face).
add_custom_command(
  OUTPUT ${CLIENT_RESOURCE_DIR}/assets/pglh.ttf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CLIENT_CJK_FONT} ${CLIENT_RESOURCE_DIR}/assets/pglh.ttf
  DEPENDS ${CLIENT_CJK_FONT}
  VERBATIM)

add_custom_target(assets ALL DEPENDS ${ARTGEN_STAMP} ${CLIENT_RESOURCE_DIR}/assets/pglh.ttf)

# Tests that run the devserver and artgen programs need them built first; the test targets are defined
# after this file, so the dependency is added at the end of the configure run.
function(tools_test_dependencies)
  if(TARGET devserver_tests)
    add_dependencies(devserver_tests devserver)
  endif()
  if(TARGET engine_tests)
    add_dependencies(engine_tests artgen)
  endif()
endfunction()
cmake_language(DEFER CALL tools_test_dependencies)
include(${CMAKE_SOURCE_DIR}/tools/patchsign.cmake)
