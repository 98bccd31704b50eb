#pragma once

#include "platform/display/QuadBatch.h"
#include "screens/Button.h"

#include <memory>

namespace kv {

// The skin chooser's state under its short names. It fades its layer in and out; the world's
// preview snake lives elsewhere (WorldState), as do the chooser's mode flags choosing_skin and
// ending_skin, which the frame reads too.
struct ChooserState {
    double cska = 0; // opacity of skin_layer, 0..1
    std::shared_ptr<Button> prevskinbtn, nextskinbtn, skinokbtn;
    std::shared_ptr<QuadBatch> skin_number_batch; // "12 / 44" above the preview
};

} // namespace kv
