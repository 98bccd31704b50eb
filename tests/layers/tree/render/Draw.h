/*
 * Declares a function returning int, with no body here.
 */
#pragma once

int draw();
