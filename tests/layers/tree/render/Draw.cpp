/*
 * Defines one global int and uses nothing from Logic.h.
 */
#include "game/Logic.h"

int draw;
