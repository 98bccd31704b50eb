/*
 * Builds a controller and replaces its outward hooks with recorders, so that a test can compare
 * what a match asks of its surroundings, and in which order. Each hook appends one line of text to
 * a shared list, with its arguments written into the line. A test starts a match, acts, then
 * compares the whole list or looks for one entry.
 */
#pragma once

#include "game/logic/LogicFixture.h"

#include <string>
#include <vector>

namespace kv::test {

// A built controller whose outward calls of the match are recorded in the order they come.
struct MatchFixture : LogicFixture {
    std::vector<std::string> calls;
    std::string nickname;

    void SetUp() override {
        LogicFixture::SetUp();
        // The controller has to exist before its hooks can be replaced.
        build();
        Logic& g = *logic;
        g.takeNickname = [this] {
            calls.push_back("nickname");
            return nickname;
        };
        g.showControls = [this] { calls.push_back("controls"); };
        g.clearControls = [this] { calls.push_back("clear controls"); };
        g.showMinimap = [this] { calls.push_back("minimap"); };
        g.startMusic = [this] { calls.push_back("music"); };
        g.stopMusic = [this] { calls.push_back("stop music"); };
        g.showFullscreenAd = [this](const std::string& where) { calls.push_back("ad " + where); };
        g.logEvent = [this](const std::string& name) { calls.push_back("event " + name); };
        // The cast drops any fraction, and a score must fit an int: 2147483647 is the largest that
        // does.
        g.saveBestScore = [this](double score) { calls.push_back("cloud " + std::to_string(static_cast<int>(score))); };
        g.shrinkLogo = [this] { calls.push_back("logo"); };
        g.prepareMenuReturn = [this] { calls.push_back("menu back"); };
        g.clearEndTexts = [this] { calls.push_back("clear texts"); };
        g.drawEndText = [this](const std::string& text, double y, double size, double alpha) {
            // Position and size lose their fractions, while to_string gives alpha six decimals, so
            // 0.5 is recorded as 0.500000.
            calls.push_back("text " + text + " @" + std::to_string(static_cast<int>(y)) + " " +
                            std::to_string(static_cast<int>(size)) + " " + std::to_string(alpha));
        };
        g.clearHud = [this] { calls.push_back("clear hud"); };
    }

    // A started match with nothing recorded yet.
    void start() {
        logic->startMatch();
        // Drops what startMatch itself recorded, so later entries come from what the test does
        // next.
        calls.clear();
    }
    bool called(const std::string& call) const {
        // The whole entry must match, arguments included: "cloud 1" does not find "cloud 10".
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
};

} // namespace kv::test
