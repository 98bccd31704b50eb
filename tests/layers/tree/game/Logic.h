/*
 * Holds a World by value, so it needs World's full definition.
 */
#pragma once

#include "game/world/World.h"

struct Logic {
    World world;
};
