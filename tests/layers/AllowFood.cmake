# The same table with the food's include of the controller allowed.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
list(APPEND KV_LAYER_ALLOWED "game/food -> game/Logic.h")
