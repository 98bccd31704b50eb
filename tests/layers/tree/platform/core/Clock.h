/*
 * Defines the empty Clock and includes no other header.
 */
#pragma once

struct Clock {};
