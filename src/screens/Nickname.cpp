#include "game/Logic.h"

#include "platform/display/Root.h"

#include <algorithm>
#include <cctype>

namespace kv {

namespace {

constexpr size_t kMaxNick = 24;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string buildSetting(const Stage& stage, const std::string& key) { return stage.setting ? stage.setting(key) : ""; }

// The box floats above the GPU display, so a touch on it is the box's whatever lies beneath;
// a touch anywhere else ends the typing, as leaving a native field does.
bool onBox(Logic& g, const StageTouch& t) {
    const auto& box = g.nick.nick_input_mc;
    if (!box || !box->parent() || !box->visible || box->alpha <= 0) return false;
    return box->bounds(nullptr).contains(g.unitsX(t.x), g.unitsY(t.y));
}

// The player's name for a match from what the box holds. The hidden promotional nickname, in
// any case, gives its skin instead of a name; the skin is read from the store right after.
std::string nameRule(Logic& g) {
    std::string name = g.nick.text();
    if (name == NicknameBox::kPlaceholder) name.clear();
    const std::string promo = lowerCase(buildSetting(g.stage, "promoNickname"));
    if (!promo.empty() && lowerCase(name) == promo) {
        g.saveSo("snakercv", "42");
        name.clear();
    }
    if (name.size() > kMaxNick) name.resize(kMaxNick);
    return name;
}

} // namespace

void Logic::prepareNickname() {
    nick.build(stage.stageHeight / 480.0);
    nick.focusChanged = [this](bool on) {
        if (stage.textInputOn) stage.textInputOn(on);
    };
    nick_overlay = std::make_shared<Sprite>();

    nicknameOnOverlay = [this](bool on) {
        if (on) {
            nick_overlay->addChild(nick.nick_input_mc);
            return;
        }
        // Typing ends with the box out of sight.
        nick.unfocus();
        nick_overlay->removeChild(nick.nick_input_mc.get());
    };
    nicknameAlpha = [this](double alpha) { nick.nick_input_mc->alpha = alpha; };
    takeNickname = [this] { return nameRule(*this); };

    subscriptions_.push_back(stage.touchBegin.subscribe([this](const StageTouch& t) {
        if (onBox(*this, t))
            nick.focus();
        else
            nick.unfocus();
    }));
    subscriptions_.push_back(stage.textInput.subscribe([this](std::string_view text) { nick.type(text); }));
    subscriptions_.push_back(stage.keyDown.subscribe([this](std::string_view key) { nick.key(key); }));
}

// A longer text (a paste) is cut on the next frame the menu can show.
void Logic::trimNickname() {
    nick.cut(kMaxNick);
    nick.blink(currentTime);
}

} // namespace kv
