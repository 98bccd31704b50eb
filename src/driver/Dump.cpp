/*
 * Builds the JSON picture of a running game that the driver writes for --dump. dumpState gathers
 * Logic, the stores and the sound, and dumpDialogs lists the dialogs a headless run has shown. The
 * helpers either return a value of their own or add keys to the object they are handed, and those
 * that add share one flat object. Places on screen are converted from game units to stage pixels,
 * the unit touches use, so a script can aim at what it reads here. Things that don't exist yet
 * become null or are left out.
 */
#include "driver/Dump.h"

#include "game/Application.h"
#include "game/Logic.h"
#include "game/Main.h"

namespace kv {

namespace {

// What a computer snake is up to (also the player's snake under the autopilot): how far it
// flees, its side, its chase and dash with their end times, and the food it is after.
void dumpSteering(const Snake& s, nlohmann::json& d) {
    d["accelerating"] = s.accelerating;
    d["cowardice"] = s.cowardice;
    d["violent"] = s.violent;
    d["stop_violence_after_tm"] = s.stop_violence_after_tm;
    d["excited"] = s.excited;
    d["stop_excitement_after_tm"] = s.stop_excitement_after_tm;
    // An unset time becomes null, which a reader can tell apart from a time of 0.
    d["change_target_after_mtm"] =
        s.change_target_after_mtm ? nlohmann::json(*s.change_target_after_mtm) : nlohmann::json(nullptr);
    d["last_avoidance_dir_change_mtm"] = s.last_avoidance_dir_change_mtm;
    d["avoidance_dir"] = s.avoidance_dir;
    // Only the position and the eaten flag are copied, so the food can't be matched to an entry in
    // the food list; null means the snake is after none.
    d["target_food"] = s.target_food ? nlohmann::json{{"xx", s.target_food->xx}, {"yy", s.target_food->yy},
                                                      {"eaten", s.target_food->eaten}}
                                     : nlohmann::json(nullptr);
}

// "skin" holds the field rcv, and "points" is the number of body points, not the points
// themselves, which keeps a dump with long snakes small.
nlohmann::json dumpSnake(const Snake& s) {
    nlohmann::json d = {{"id", s.id},   {"nick", s.nick}, {"skin", s.rcv}, {"xx", s.xx},   {"yy", s.yy},
                        {"ang", s.ang}, {"wang", s.wang}, {"sct", s.sct},  {"fam", s.fam}, {"sc", s.sc},
                        {"sp", s.sp},   {"dead", s.dead}, {"points", s.pts.size()}};
    dumpSteering(s, d);
    return d;
}

// The leaderboard lines as they are written on screen, best first.
nlohmann::json dumpLeaderboard(const Logic& l) {
    nlohmann::json lines = nlohmann::json::array();
    // highscore_count is the limit, not the size of highscore_lines, so lines beyond it don't show
    // up as if they were on the board.
    for (size_t i = 0; i < l.board.highscore_count; ++i) {
        const LeaderLine& line = l.board.highscore_lines[i];
        lines.push_back({{"place", line.place}, {"name", line.name}, {"score", line.score}, {"cv", line.cv},
                         {"alpha", line.alpha}});
    }
    return lines;
}

// The running match: every snake (newest first), the food count, the rank, the leaderboard and
// the end texts.
void dumpMatch(const Logic& l, nlohmann::json& d) {
    nlohmann::json snakes = nlohmann::json::array();
    for (const auto& s : l.state.snakes) snakes.push_back(dumpSnake(*s));
    d["snakes"] = snakes;
    // Null when there is no player's snake. Otherwise it has the same form as an entry of
    // "snakes", so both can be read by the same code.
    d["player"] = l.state.snake ? dumpSnake(*l.state.snake) : nlohmann::json();
    d["totalFoods"] = l.state.totalFoods;
    d["gameRadius"] = l.state.gameRadius;
    d["my_nick"] = l.my_nick;
    d["rank"] = l.board.rank;
    d["snake_count"] = l.board.snake_count;
    d["highscore_lines"] = dumpLeaderboard(l);
    d["allow_violence_after_tm"] = l.bots.allow_violence_after_tm;
    d["last_fake_snake_creation_tm"] = l.bots.last_fake_snake_creation_tm;
    d["final_text_line1"] = l.final_text_line1;
    d["final_text_line2"] = l.final_text_line2;
}

// The skin chooser and the settings screen: their fades, flags and the selected mode tile.
void dumpChooserScreens(const Logic& l, nlohmann::json& d) {
    d["cska"] = l.chooser.cska;
    d["connected"] = l.controls.connected;
    d["settings_shown"] = l.settings.settings_shown;
    d["hiding_settings"] = l.settings.hiding_settings;
    d["stgsa"] = l.settings.stgsa;
    d["control_mode"] = modeNumber(l.state.control_mode);
    // A tile that hasn't been made is left out instead of getting an alpha of 0, which would look
    // like a faded one. The object itself is present even when empty.
    nlohmann::json tiles = nlohmann::json::object();
    if (l.settings.sfa_ii) tiles["sfa_ii"] = l.settings.sfa_ii->alpha;
    if (l.settings.sff_ii) tiles["sff_ii"] = l.settings.sff_ii->alpha;
    if (l.settings.sfj_ii) tiles["sfj_ii"] = l.settings.sfj_ii->alpha;
    d["mode_tiles"] = tiles;
}

// Every button by its field name: whether it takes taps and where, in stage pixels, with its
// touch margin (which may reach past the stage's edge) and that margin on its own.
nlohmann::json dumpButtons(const Logic& l) {
    // The pairs hold references to the pointers inside Logic, so nothing is copied; they are used
    // only within this call. The order is free, as the JSON object sorts its keys.
    const std::pair<const char*, const std::shared_ptr<Button>&> named[] = {
        {"offlinebtn", l.menu.offlinebtn},       {"gamecenterbtn", l.menu.gamecenterbtn},
        {"skinbtn", l.menu.skinbtn},             {"settingsbtn", l.menu.settingsbtn},
        {"sfabtn", l.settings.sfabtn},           {"sffbtn", l.settings.sffbtn},
        {"sfjbtn", l.settings.sfjbtn},           {"settingsokbtn", l.settings.settingsokbtn},
        {"prevskinbtn", l.chooser.prevskinbtn},  {"nextskinbtn", l.chooser.nextskinbtn},
        {"skinokbtn", l.chooser.skinokbtn}};
    nlohmann::json buttons = nlohmann::json::object();
    // Stage pixels per game unit; the offset of the view is added to positions only, never to
    // sizes.
    const double px = 1 / l.display.force_game_scale;
    for (const auto& [name, btn] : named) {
        // A button that hasn't been built, or has no image yet, has no bounds to report, so its
        // key is missing.
        if (!btn || !btn->ii) continue;
        const Rect r = btn->ii->bounds(nullptr);
        const double pad = btn->touch_padding;
        // With x 100, width 80, padding 10, a scale of 2 and view_x 5, x becomes (100 - 10) / 2 +
        // 5 = 50, the width (80 + 20) / 2 = 50 and the padding 5. The middle is the same with or
        // without the margin.
        buttons[name] = {{"enabled", !btn->disabled},
                         {"x", (r.x - pad) * px + l.display.view_x},
                         {"y", (r.y - pad) * px + l.display.view_y},
                         {"width", (r.width + 2 * pad) * px},
                         {"height", (r.height + 2 * pad) * px},
                         {"padding", pad * px}};
    }
    return buttons;
}

// A node's bounds in stage pixels, and whether it shows at all.
nlohmann::json dumpPlace(const Logic& l, const Node& node) {
    const Rect r = node.bounds(nullptr);
    const double px = 1 / l.display.force_game_scale;
    // A node counts as visible only if it and all its ancestors have the flag set; the walk ends
    // at the first hidden one. Alpha plays no part, so a fully faded node can still be reported as
    // visible.
    bool shown = node.visible;
    for (const Node* up = node.parent(); shown && up; up = up->parent()) shown = up->visible;
    return {{"x", r.x * px + l.display.view_x}, {"y", r.y * px + l.display.view_y}, {"width", r.width * px},
            {"height", r.height * px},  {"visible", shown}};
}

// The logical screen and the part of the stage it covers (a stage narrower than 4:3 has bars),
// the screen centre that the camera keeps on the player's snake, and where the in-game overlay
// lies, all in stage pixels.
nlohmann::json dumpLayout(const Logic& l) {
    // The stage and view entries are in stage pixels already and are written as they are; only
    // places taken from nodes need the conversion.
    nlohmann::json d = {
        {"stage", {{"width", l.stage.stageWidth}, {"height", l.stage.stageHeight}}},
        {"view",
         {{"x", l.display.view_x}, {"y", l.display.view_y}, {"width", l.display.view_w}, {"height", l.display.view_h}}},
        {"force_game_scale", l.display.force_game_scale},
        {"ww", l.display.ww},
        {"hh", l.display.hh},
        {"mww", l.display.mww},
        {"mhh", l.display.mhh},
        {"mww2", l.display.mww2},
        {"mhh2", l.display.mhh2},
        {"view_xx", l.display.view_xx},
        {"view_yy", l.display.view_yy}};
    // The layer's own position is converted like a node's corner. The key is missing until the
    // layer exists.
    if (l.display.all_layer)
        d["centre"] = {{"x", l.display.all_layer->x / l.display.force_game_scale + l.display.view_x},
                       {"y", l.display.all_layer->y / l.display.force_game_scale + l.display.view_y}};
    // Plain pointers let images and the nickname box, of different types, share one table of Node.
    // A null one is skipped below, so a missing key means the node isn't there, while a hidden
    // node is listed with "visible" false.
    const std::pair<const char*, const Node*> named[] = {
        {"highscore_batch", l.images.highscore_batch.get()}, {"length_batch", l.images.length_batch.get()},
        {"boost_ii", l.images.boost_ii.get()},               {"joystick_bg_ii", l.images.joystick_bg_ii.get()},
        {"minimap_ii", l.images.minimap_ii.get()},           {"myloc_ii", l.images.myloc_ii.get()},
        {"flippa_ii", l.images.flippa_ii.get()},             {"nick_input_mc", l.menu.nick.nick_input_mc.get()}};
    nlohmann::json hud = nlohmann::json::object();
    for (const auto& [name, node] : named)
        if (node) hud[name] = dumpPlace(l, *node);
    d["hud"] = hud;
    return d;
}

nlohmann::json dumpFingers(const Logic& l) {
    nlohmann::json fingers = nlohmann::json::array();
    // Only the first finger_count slots are in use; later ones aren't read, since they may be left
    // over or empty.
    for (int i = 0; i < l.controls.finger_count; ++i) {
        const Finger& f = *l.controls.fingers[static_cast<size_t>(i)];
        fingers.push_back({{"touch_id", f.touch_id}, {"xx", f.xx}, {"yy", f.yy}, {"a", f.a}, {"dead", f.dead},
                           {"accel", f.accel}});
    }
    return fingers;
}

// The menu: its buttons, the badge, the nickname box and the steering set-up the screens choose.
void dumpMenu(const Logic& l, nlohmann::json& d) {
    d["buttons"] = dumpButtons(l);
    d["alert_v"] = l.menu.alert_v;
    // The box may be missing. Having a parent is what counts as being on the overlay, and without
    // a box the alpha is written as 0.
    const auto& box = l.menu.nick.nick_input_mc;
    d["nickname"] = {{"text", l.menu.nick.text()},
                     {"focused", l.menu.nick.focused()},
                     {"on_overlay", box && box->parent() != nullptr},
                     {"alpha", box ? box->alpha : 0.0}};
    d["flipped_controls"] = l.controls.flipped_controls;
    d["fingers"] = dumpFingers(l);
}

nlohmann::json dumpLogic(Logic& l) {
    nlohmann::json d;
    d["ccfr"] = l.ccfr;
    d["jcfr"] = l.jcfr;
    d["playing"] = l.playing;
    d["single_player"] = l.single_player;
    d["choosing_skin"] = l.choosing_skin;
    d["ending_skin"] = l.ending_skin;
    d["dead_mtm"] = l.dead_mtm;
    d["want_ad"] = l.want_ad;
    d["rendering_paused"] = l.rendering_paused;
    d["final_score"] = l.final_score;
    d["built_game"] = l.built_game;
    d["lang"] = l.lang;
    d["bsep"] = l.bsep;
    d["is_ios"] = l.is_ios;
    d["currentTime"] = l.currentTime;
    d["ltm"] = l.ltm;
    d["vfr"] = l.vfr;
    d["fr"] = l.fr;
    d["vfrb"] = l.vfrb;
    d["fr2"] = l.fr2;
    d["vfrb2"] = l.vfrb2;
    d["sso_lsmtm"] = l.sso_lsmtm;
    d["settings_alert_shown"] = l.settings_alert_shown;
    // These three helpers write into the same object as the lines above, so a key used twice would
    // silently replace the earlier value. The layout gets an object of its own.
    dumpMatch(l, d);
    dumpChooserScreens(l, d);
    dumpMenu(l, d);
    d["layout"] = dumpLayout(l);
    return d;
}

} // namespace

// Works at any stage of the start: before Logic exists its fields are simply missing, and
// "logic_created" says why. The driver then adds its own keys, such as "frames" and "seed", to the
// result, so those names must stay free here.
nlohmann::json dumpState(Main& main) {
    nlohmann::json d = main.logic() ? dumpLogic(*main.logic()) : nlohmann::json::object();
    d["logic_created"] = main.logic() != nullptr;
    d["load_screen"] = main.loadScreen() != nullptr;
    d["dont_show_rate"] = main.dont_show_rate;
    // Each store appears only once it is there, so an empty object means that none has been
    // opened.
    nlohmann::json stores = nlohmann::json::object();
    if (main.logic() && main.logic()->sso) stores["game"] = main.logic()->sso->values();
    if (main.app().data) {
        const AppData& a = *main.app().data;
        stores["kelvoraultimate"] = {{"playerId", a.playerId},     {"deviceId", a.deviceId},
                                     {"deviceName", a.deviceName}, {"isProperDeviceName", a.isProperDeviceName},
                                     {"pressedRateIt", a.pressedRateIt}, {"scores", a.scores},
                                     {"notFlushed", a.notFlushed}};
    }
    d["stores"] = stores;
    // Null stands for no sound object, which differs from one that exists and reports its state.
    d["sound"] = main.app().sound ? main.app().sound->state() : nlohmann::json(nullptr);
    return d;
}

nlohmann::json dumpDialogs(const std::vector<ScriptedDialogs::Shown>& shown) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& dialog : shown)
        list.push_back({{"title", dialog.title},
                        {"message", dialog.message},
                        {"buttons", dialog.buttons},
                        {"answer", dialog.buttons[static_cast<size_t>(dialog.answer)]}});
    return list;
}

} // namespace kv
