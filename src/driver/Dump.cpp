#include "driver/Dump.h"

#include "config/Application.h"
#include "game/Logic.h"
#include "game/Main.h"

namespace kv {

namespace {

nlohmann::json dumpSnake(const Snake& s) {
    return {{"id", s.id},   {"nick", s.nick}, {"skin", s.rcv}, {"xx", s.xx},     {"yy", s.yy},
            {"ang", s.ang}, {"wang", s.wang}, {"sct", s.sct},  {"fam", s.fam},   {"sc", s.sc},
            {"sp", s.sp},   {"dead", s.dead}, {"points", s.pts.size()}};
}

// The running match: every snake (newest first), the food count, the rank and the end texts.
void dumpMatch(const Logic& l, nlohmann::json& d) {
    nlohmann::json snakes = nlohmann::json::array();
    for (const auto& s : l.snakes) snakes.push_back(dumpSnake(*s));
    d["snakes"] = snakes;
    d["player"] = l.snake ? dumpSnake(*l.snake) : nlohmann::json();
    d["totalFoods"] = l.totalFoods;
    d["gameRadius"] = l.gameRadius;
    d["my_nick"] = l.my_nick;
    d["rank"] = l.rank;
    d["snake_count"] = l.snake_count;
    d["final_text_line1"] = l.final_text_line1;
    d["final_text_line2"] = l.final_text_line2;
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
    dumpMatch(l, d);
    return d;
}

} // namespace

nlohmann::json dumpState(Main& main) {
    nlohmann::json d = main.logic() ? dumpLogic(*main.logic()) : nlohmann::json::object();
    d["logic_created"] = main.logic() != nullptr;
    d["load_screen"] = main.loadScreen() != nullptr;
    d["dont_show_rate"] = main.dont_show_rate;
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
    d["sound"] = main.app().sound ? main.app().sound->state() : nlohmann::json(nullptr);
    return d;
}

} // namespace kv
