# The layers of src/, lowest first. A file may include files of its own layer and of the layers
# below it, never of a layer above: cmake/LayerCheck.cmake reads the #include lines and fails on
# an upward one. A file belongs to the layer of the longest folder (or file) listed that holds it.
set(KV_LAYERS platform world render services app)
# The runtime layer: SDL, GL, Cairo, audio, network and the stores.
set(KV_LAYER_platform platform)
# The world and its rules, run and tested with no window.
set(KV_LAYER_world game/world game/food game/bots game/leaderboard)
# What the player sees and hears.
set(KV_LAYER_render render screens sound)
# Settings and the cloud services.
set(KV_LAYER_services config cloud)
# The controller that ties the parts together, the driver and the entry point.
set(KV_LAYER_app game driver main.cpp)

# Upward includes that stay until the part named beside them has moved; each entry is
# "folder -> included file". Remove an entry once the check notes it is no longer used.
set(KV_LAYER_ALLOWED)
