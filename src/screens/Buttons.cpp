/*
 * Registers buttons, keeps their touch regions and shades the pressed ones. makeImageBtn passes
 * its new record to makeBtn, which starts it at full brightness. Each frame, shadePressedButtons
 * steps the entries of down_btns toward their target brightness and drops the released ones that
 * are back at 1.
 */
#include "screens/Buttons.h"

#include <algorithm>
#include <cmath>

namespace kv {

void Buttons::makeBtn(const std::shared_ptr<Button>& btn) {
    buttons.push_back(btn);
    btn->uv = 1;
    btn->wuv = 1;
    // Keeps clicked callable for a button that was given no action.
    if (!btn->clicked) btn->clicked = [] {};
    btn->owner = this;
}

std::shared_ptr<Button> Buttons::makeImageBtn(const std::shared_ptr<Sprite>& layer, const TextureRegion& picture,
                                            double scale) {
    auto image = std::make_shared<Image>(picture);
    image->scaleX = image->scaleY = scale;
    auto btn = std::make_shared<Button>();
    btn->ii = image;
    btn->layer = layer;
    if (layer) layer->addChild(image);
    makeBtn(btn);
    return btn;
}

void Buttons::setTouchRegion(Button& btn, const Rect& r) {
    // Changing a found region in place keeps it to one per button.
    for (TouchRegion& region : touch_regions) {
        if (region.tgo != &btn) continue;
        region.r = r;
        return;
    }
    touch_regions.push_back(TouchRegion{&btn, r, std::nullopt, false});
}

void Buttons::clearTouchRegion(const Button& btn) {
    std::erase_if(touch_regions, [&btn](const TouchRegion& region) { return region.tgo == &btn; });
}

namespace {
void tint(Button& btn) {
    // At uv 1 this gives 256, cut to 255 (0xFFFFFF); 0.5 gives 128 (0x808080).
    const long level = std::clamp(std::lround(btn.uv * 256), 0L, 255L);
    const uint32_t colour = static_cast<uint32_t>(level) * 0x010101u;
    if (btn.colorable) {
        for (const auto& image : *btn.colorable)
            if (image) image->color = colour;
    } else if (btn.ii && btn.ii->kind() == Node::Kind::Image) {
        static_cast<Image&>(*btn.ii).color = colour;
    }
}
} // namespace

// A held press darkens the button and a finished one brightens it back, at the frame clock's pace.
void Buttons::shadePressedButtons() {
    const double step = vfr_ / 40;
    // Backwards, because a removal moves the last entry into slot i, and that entry has already
    // had its step.
    for (int i = static_cast<int>(down_btns.size()) - 1; i >= 0; --i) {
        Button& btn = *down_btns[i];
        if (btn.uv < btn.wuv)
            btn.uv = std::min(btn.wuv, btn.uv + step);
        else if (btn.uv > btn.wuv)
            btn.uv = std::max(btn.wuv, btn.uv - step);
        tint(btn);
        // The exact comparison works because min and max stop on wuv itself.
        if (!btn.down && btn.uv == 1) {
            down_btns[i] = down_btns.back();
            down_btns.pop_back();
        }
    }
}

} // namespace kv
