// The page's GL is WebGL 1, which is GL ES 2 itself: its header gives every function the
// renderer calls, with nothing to load at run time as libepoxy does natively.
#pragma once

#include <GLES2/gl2.h>
