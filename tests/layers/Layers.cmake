# The layer table of the small trees the layer check is tried on.
set(KV_LAYERS platform world render app)
set(KV_LAYER_platform platform)
set(KV_LAYER_world game/world game/food)
set(KV_LAYER_render render screens)
set(KV_LAYER_app game)
set(KV_LAYER_ALLOWED
  "render -> game/Logic.h"
  "screens -> game/Logic.h"
)
