/*
 * Holds a Clock by value, so Clock.h must come first.
 */
#pragma once

#include "platform/core/Clock.h"

struct World {
    Clock clock;
};
