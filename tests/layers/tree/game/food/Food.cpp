/*
 * Defines one global int that uses none of the included headers.
 */
#include "game/world/World.h"
#include <vector>
#include "game/Logic.h"

int food;
