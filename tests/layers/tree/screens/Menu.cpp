// The menu once read the controller:
// #include "game/Logic.h"
#include "render/Draw.h"

int menu;
