#include "screens/Menu.h"

#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"
#include "screens/Picture.h"

#include <cmath>

namespace kv {

namespace {

constexpr const char* kPrivacyPath = "/qztgames/Policy/privacy-policy/index.html";

std::shared_ptr<Image> imageOf(const TextureRecord& record) { return std::make_shared<Image>(pictureOf(record)); }

void pivotCentre(Image& image) {
    image.pivotX = image.texture().width() / 2.0;
    image.pivotY = image.texture().height() / 2.0;
}

std::string privacyPage(const Stage& stage) {
    std::string host = stage.setting ? stage.setting("fileHostUrl") : "";
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host.empty() ? std::string() : host + kPrivacyPath;
}

} // namespace

std::vector<std::shared_ptr<Button>> Menu::menuButtons() const { return {offlinebtn, gamecenterbtn, skinbtn, settingsbtn}; }

// The menu is back after a match or the skin chooser: the nickname box returns, still
// transparent like the menu, and the buttons take taps again.
void Menu::prepareReturn() {
    if (connect_spinner_ii) connect_spinner_ii->visible = false;
    links_.nicknameAlpha(0);
    nick.nick_input_mc->visible = true;
    links_.nicknameOnOverlay(true);
    for (const auto& btn : menuButtons()) {
        if (!btn) continue;
        btn->ii->visible = true;
        btn->enable();
    }
}

// The logo stands on the middle of its bottom edge: large until the first match ends, then
// smaller and higher to make room for the result lines.
void Menu::placeSmallLogo() {
    logo_size = 0.5;
    logo_ii->y = -120;
    fitLogo();
}

// Under the result lines (made with the layers) lie the background and the logo; the four
// buttons follow in the order Play, privacy, skin, settings.
void Menu::buildMenu() {
    const Textures& textures = links_.textures;
    const auto& login_layer = links_.display.login_layer;
    lbg_ii = imageOf(textures.lbg_t);
    login_layer->addChildAt(lbg_ii, 0);
    logo_ii = imageOf(textures.logo_t);
    logo_ii->pivotX = logo_ii->texture().width() / 2.0;
    logo_ii->pivotY = logo_ii->texture().height();
    logo_ii->y = -70;
    fitLogo();
    login_layer->addChildAt(logo_ii, 1);

    Buttons& b = links_.buttons;
    offlinebtn = b.makeImageBtn(login_layer, pictureOf(textures.playoffline_t), 0.5);
    offlinebtn->clicked = [this] { pressPlay(); };
    gamecenterbtn = b.makeImageBtn(login_layer, pictureOf(textures.gamecenter_t), 0.5);
    gamecenterbtn->clicked = [this] { pressPrivacy(); };
    skinbtn = b.makeImageBtn(login_layer, pictureOf(textures.changeskin_t), 0.5);
    skinbtn->clicked = [this] { pressSkin(); };
    settingsbtn = b.makeImageBtn(login_layer, pictureOf(textures.settings_t), 0.5);
    settingsbtn->touch_padding = 16;
    settingsbtn->clicked = [this] { pressSettings(); };
}

// The spinner and the badge lie above every screen's buttons; the nickname box's overlay lies
// above the whole display, in device pixels.
void Menu::buildMenuTop(Sprite& root) {
    const Textures& textures = links_.textures;
    const auto& login_layer = links_.display.login_layer;
    connect_spinner_ii = imageOf(textures.connect_spinner_t);
    pivotCentre(*connect_spinner_ii);
    connect_spinner_ii->x = 0;
    connect_spinner_ii->y = 66;
    connect_spinner_ii->color = 0xBB80FF;
    connect_spinner_ii->scaleX = connect_spinner_ii->scaleY = 0.75;
    connect_spinner_ii->visible = false;
    login_layer->addChild(connect_spinner_ii);

    alert_ii = imageOf(textures.alert_t);
    pivotCentre(*alert_ii);
    alert_ii->scaleX = alert_ii->scaleY = 0.35;
    alert_ii->visible = false;
    login_layer->addChild(alert_ii);

    nick_overlay->scaleX = nick_overlay->scaleY = links_.display.force_game_scale;
    root.addChild(nick_overlay);
}

// No match over the settings screen, a running match or the chooser, nor while the menu is
// still coming back; the match set-up logs the tap and refuses the last two itself.
void Menu::pressPlay() {
    links_.playSound("Click");
    nick.unfocus();
    if (links_.settings_shown) {
        links_.logEvent("Play Game");
        return;
    }
    if (!links_.playing && links_.dead_mtm == kNoDeath) {
        for (const auto& btn : menuButtons())
            if (btn) btn->disable();
        connect_spinner_ii->scaleX = connect_spinner_ii->scaleY = 0.6;
        connect_spinner_ii->visible = true;
    }
    links_.startMatch();
}

// A chooser that is still fading out is not open again until its fade ends.
void Menu::pressSkin() {
    if (links_.settings_shown) return;
    if (!links_.playing && links_.dead_mtm == kNoDeath && !links_.choosing_skin)
        links_.openSkinChooser(); // clicks as it opens
    else
        links_.playSound("Click");
}

// The badge has done its job once the player found the settings.
void Menu::pressSettings() {
    alert_v = false;
    if (alert_ii) alert_ii->visible = false;
    if (!links_.playing && links_.dead_mtm == kNoDeath && !links_.settings_shown) links_.openSettings();
    links_.playSound("Click");
}

// The page is on the maker's file host; a build without one has no page to show.
void Menu::pressPrivacy() {
    if (links_.settings_shown || links_.choosing_skin || links_.playing) return;
    Stage& stage = links_.stage;
    const std::string page = privacyPage(stage);
    if (page.empty())
        log::line("privacy page: no file host is set");
    else if (stage.urls)
        stage.urls->open(page);
    links_.playSound("Click");
}

void Menu::pulseBadge() {
    if (!alert_v || !alert_ii) return;
    alert_ii->alpha = 0.9 + 0.1 * std::cos(links_.fr / 66);
    alert_ii->scaleX = alert_ii->scaleY = 0.4 + 0.12 * std::cos(links_.fr / 11);
}

} // namespace kv
