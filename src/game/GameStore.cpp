#include "game/Logic.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

int Logic::storedSkin() {
    double value = 0;
    if (!canonicalNumber(getSo("snakercv"), value)) return 39;
    if (value < 0 || value > INT_MAX || value != std::floor(value)) return 39;
    return static_cast<int>(value);
}

// Empty, false and zero values read as the empty text, as an absent key does.
std::string Logic::getSo(const std::string& key) {
    if (!sso) return "";
    const nlohmann::json* value = sso->get(key);
    if (!value) return "";
    if (value->is_string()) return value->get<std::string>();
    if (value->is_boolean()) return value->get<bool>() ? "true" : "";
    if (value->is_number()) {
        double number = value->get<double>();
        if (number == 0) return "";
        return decimalText(number);
    }
    return "";
}

void Logic::setSo(const std::string& key, const std::string& value) {
    if (!sso) return;
    sso->set(key, value);
    if (sso_lsmtm == kNothingPending) sso_lsmtm = stage.clock.now();
}

void Logic::saveSo(const std::string& key, const std::string& value) {
    setSo(key, value);
    if (sso) sso_chosen = true;
}

// Writes that came in a burst reach the disk once, more than 1000 ms after the first of them; a
// value the player chose goes at once, so that quitting right after keeps it. After a failure the
// other pending values wait for the retry time, whatever is written meanwhile.
bool Logic::soFlushDue(double now) const {
    if (sso_lsmtm == kNothingPending) return false;
    if (sso_chosen) return true;
    return sso_failed ? now >= sso_retrymtm : now - sso_lsmtm > 1000;
}

void Logic::flushSoIfDue() {
    if (soFlushDue(currentTime)) flushSo();
}

// No frames run in the background, but a dialog's answer may come there, and a failed flush is
// still due again on time.
void Logic::flushSoWhilePaused() {
    if (rendering_paused && soFlushDue(stage.clock.now())) flushSo();
}

// A failing disk is tried again after 1 s, then after twice the last wait up to 30 s; the run of
// failures is logged and reported once.
void Logic::flushSo() {
    if (sso_lsmtm == kNothingPending) return;
    sso_chosen = false;
    if (sso->flush()) {
        sso_lsmtm = kNothingPending;
        sso_failed = false;
        sso_backoff = 1000;
        return;
    }
    if (!sso_failed) {
        log::line("store game: settings could not be written; trying again later");
        reportError("Error... the local store \"game\" failed to be written to disk");
    }
    sso_failed = true;
    sso_retrymtm = stage.clock.now() + sso_backoff;
    sso_backoff = std::min(sso_backoff * 2, 30000.0);
}

} // namespace kv
