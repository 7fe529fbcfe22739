# The include check refuses every include against the layers in a small tree of such includes
# (tests/layers/against), naming the file, the line and both layers, and fails.
#   cmake -DSOURCE_DIR=<root> -P tests/layers/check_layers_test.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR}/tests/layers/against
          -P ${SOURCE_DIR}/cmake/check_layers.cmake
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check let a tree of upward includes pass:\n${text}")
endif()
set(expected
  "client/data/serverData.cpp:2: includes \"gamelib/gNet.h\" of layer framework from layer data"
  "client/model/userModel.cpp:2: includes \"../gamelib/gNet.h\" of layer framework from layer records"
  "engine/core/Loop.cpp:2: includes \"client/model/userModel.h\" of layer records from layer engine"
  "devserver/Server.cpp:3: includes \"engine/core/Loop.h\" of layer engine from layer devserver"
  "client/data/runtimeData.cpp:3: includes <gamelib/gNet.h> of layer framework from layer data"
  "5 include(s) against the layers")
foreach(line IN LISTS expected)
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the check's report: ${line}\n${text}")
  endif()
endforeach()
# The codec include of the local server is allowed, so it is not reported.
string(FIND "${text}" "devserver/Server.cpp:2:" allowed)
if(NOT allowed EQUAL -1)
  message(FATAL_ERROR "the check refused an allowed include:\n${text}")
endif()
