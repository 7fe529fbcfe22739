# The layers of the code, lowest first (docs/layers.md). A file may include files of its own
# layer and of the layers below it, never of a layer above (a layer with LAYER_USES_<layer>
# includes only those): cmake/check_layers.cmake fails the build on such an include, and each
# client layer is its own library linked to the one below.
set(LAYER_ORDER codec engine wire base data kit records framework screens main)

# Files by path prefix, first match wins, so a file named on its own comes before its folder.
set(LAYER_RULES
  engine/codec/                    codec
  engine/                          engine
  wire/                            wire

  client/config/                   base
  client/util/                     base
  client/tools/animations.         kit
  client/tools/layout.             kit
  client/tools/netModule.          data
  client/tools/                    base
  client/gamelib/gDebug.           base
  client/gamelib/gColor.           base
  client/gamelib/gMusic.           base
  client/gamelib/gFileCache.       base
  client/gamelib/fix.              base
  client/sdks/nativeBridge.        base
  client/sdks/nativeBridgeStub.    base

  client/data/                     data
  client/hotModel/                 data
  client/assets/sheet/             data

  client/ui/                       kit

  client/model/                    records

  client/gamelib/                  framework
  client/sdks/                     framework

  client/scene/                    screens

  client/main/                     main

  devserver/                       devserver
)

# Side branches: the bodies sit on the codec alone, and the local server shares only the codec and
# the bodies with the client.
set(LAYER_USES_wire codec)
set(LAYER_USES_devserver codec wire)

# The client's libraries, one per client layer, in LAYER_ORDER.
set(CLIENT_LAYERS base data kit records framework screens main)

# Sets `out` to the layer of a path relative to the source root ("" when no rule names it).
function(layer_of path out)
  set(rules ${LAYER_RULES})
  list(LENGTH rules count)
  set(i 0)
  while(i LESS count)
    list(GET rules ${i} prefix)
    math(EXPR j "${i} + 1")
    list(GET rules ${j} layer)
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()
