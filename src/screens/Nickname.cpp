#include "screens/Menu.h"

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

} // namespace

// The box floats above the GPU display, so a touch on it is the box's whatever lies beneath;
// a touch anywhere else ends the typing, as leaving a native field does.
bool Menu::onBox(const StageTouch& t) const {
    const auto& box = nick.nick_input_mc;
    if (!box || !box->parent() || !box->visible || box->alpha <= 0) return false;
    return box->bounds(nullptr).contains(links_.display.unitsX(t.x), links_.display.unitsY(t.y));
}

// The hidden promotional nickname, in any case, gives its skin instead of a name; the skin is
// read from the store right after.
std::string Menu::nameRule() {
    std::string name = nick.text();
    if (name == NicknameBox::kPlaceholder) name.clear();
    const std::string promo = lowerCase(buildSetting(links_.stage, "promoNickname"));
    if (!promo.empty() && lowerCase(name) == promo) {
        links_.store.saveSo("snakercv", "42");
        name.clear();
    }
    if (name.size() > kMaxNick) name.resize(kMaxNick);
    return name;
}

void Menu::putNickOnOverlay(bool on) {
    if (on) {
        nick_overlay->addChild(nick.nick_input_mc);
        return;
    }
    // Typing ends with the box out of sight.
    nick.unfocus();
    nick_overlay->removeChild(nick.nick_input_mc.get());
}

void Menu::setNickAlpha(double alpha) { nick.nick_input_mc->alpha = alpha; }

void Menu::prepareNickname() {
    Stage& stage = links_.stage;
    nick.build(stage.stageHeight / 480.0);
    nick.focusChanged = [&stage](bool on) {
        if (stage.textInputOn) stage.textInputOn(on);
    };
    nick_overlay = std::make_shared<Sprite>();

    boxSubscriptions_.push_back(stage.touchBegin.subscribe([this](const StageTouch& t) {
        if (onBox(t))
            nick.focus();
        else
            nick.unfocus();
    }));
    boxSubscriptions_.push_back(stage.textInput.subscribe([this](std::string_view text) { nick.type(text); }));
    boxSubscriptions_.push_back(stage.keyDown.subscribe([this](std::string_view key) { nick.key(key); }));
}

// A longer text (a paste) is cut on the next frame the menu can show.
void Menu::trimNickname() {
    nick.cut(kMaxNick);
    nick.blink(links_.currentTime);
}

} // namespace kv
