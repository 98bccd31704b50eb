#include "driver/InputScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace kv {

namespace {

using json = nlohmann::json;

ScriptEvent parseEvent(const json& line) {
    if (!line.is_object()) throw std::invalid_argument("not a JSON object");
    if (!line.contains("frame") || !line["frame"].is_number_integer() || line["frame"].get<long long>() < 0)
        throw std::invalid_argument("\"frame\" must be a whole number of at least 0");
    ScriptEvent event;
    event.frame = line["frame"].get<long long>();
    auto text = [&](const char* key) {
        if (!line[key].is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
        return line[key].get<std::string>();
    };
    if (line.contains("touch")) {
        std::string phase = text("touch");
        if (phase == "begin") event.kind = ScriptEvent::Kind::TouchBegin;
        else if (phase == "move") event.kind = ScriptEvent::Kind::TouchMove;
        else if (phase == "end") event.kind = ScriptEvent::Kind::TouchEnd;
        else throw std::invalid_argument("\"touch\" must be \"begin\", \"move\" or \"end\"");
        for (const char* key : {"id", "x", "y"})
            if (!line.contains(key) || !line[key].is_number())
                throw std::invalid_argument(std::string("a touch needs a number \"") + key + "\"");
        event.id = line["id"].get<int64_t>();
        event.x = line["x"].get<float>();
        event.y = line["y"].get<float>();
    } else if (line.contains("text")) {
        event.kind = ScriptEvent::Kind::Text;
        event.text = text("text");
    } else if (line.contains("key")) {
        event.kind = ScriptEvent::Kind::Key;
        event.text = text("key");
    } else if (line.contains("app")) {
        std::string state = text("app");
        if (state == "background") event.kind = ScriptEvent::Kind::Background;
        else if (state == "foreground") event.kind = ScriptEvent::Kind::Foreground;
        else throw std::invalid_argument("\"app\" must be \"background\" or \"foreground\"");
    } else if (line.contains("dialog")) {
        event.kind = ScriptEvent::Kind::Dialog;
        event.text = text("dialog");
    } else {
        throw std::invalid_argument("needs one of \"touch\", \"text\", \"key\", \"app\" or \"dialog\"");
    }
    return event;
}

} // namespace

std::vector<ScriptEvent> parseInputScript(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            events.push_back(parseEvent(json::parse(line)));
        } catch (const std::exception& error) {
            throw ScriptError("line " + std::to_string(number) + ": " + error.what());
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

} // namespace kv
