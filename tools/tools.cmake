# Build-time tools and the build's resource folder.

# The local server finds its fixtures and settings in the source tree unless told otherwise.
target_compile_definitions(devserver PRIVATE DEVSERVER_DATA_DIR="${CMAKE_SOURCE_DIR}/devserver")
