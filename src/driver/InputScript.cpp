/*
 * Turns a text of JSON lines into the list of events to play back. Each line that isn't blank goes
 * through the JSON parser, then parseEvent, which checks the frame and lets the first known key it
 * finds decide the kind. The helpers report bad input as std::invalid_argument, and
 * parseInputScript rethrows it as a ScriptError with the line number, so one bad line yields no
 * events at all. Sorting comes last, once the whole text has been accepted.
 */
#include "driver/InputScript.h"

#include "platform/core/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <sstream>

namespace kv {

namespace {

using json = nlohmann::json;

// Far beyond any run, and still exact as a double and safe to add a frame to.
constexpr long long kMaxFrame = 1LL << 40;
// Below the driver's own finger for --play (1 << 30), so a script cannot pose as it.
constexpr long long kMaxTouchId = (1LL << 30) - 1;
// Stage pixels are floats: a point far off the stage is still a point, 1e300 is not.
constexpr double kMaxCoordinate = 1e6;

// A missing key and a refused value end in the same error. Near the limit of 1e6 a float still
// resolves steps of 1/16 pixel, so the narrowing costs little.
float coordinate(const json& line, const char* key) {
    std::optional<double> value = line.contains(key) ? finiteNumber(line[key], -kMaxCoordinate, kMaxCoordinate) : std::nullopt;
    if (!value) throw std::invalid_argument(std::string("a touch needs a number \"") + key + "\" within 1e6 of 0");
    return static_cast<float>(*value);
}

// [W, H], each side within the bounds a window can take.
void parseSize(const json& size, ScriptEvent& event) {
    const std::string bounds = std::to_string(kMinScriptSize) + " to " + std::to_string(kMaxScriptSize);
    // The length is checked before indexing, because reading past the end of a const JSON array is
    // undefined behaviour.
    if (!size.is_array() || size.size() != 2) throw std::invalid_argument("\"resize\" must be [width, height]");
    std::optional<long long> w = wholeNumber(size[0], kMinScriptSize, kMaxScriptSize);
    std::optional<long long> h = wholeNumber(size[1], kMinScriptSize, kMaxScriptSize);
    if (!w || !h) throw std::invalid_argument("\"resize\" sizes must be whole numbers from " + bounds);
    event.kind = ScriptEvent::Kind::Resize;
    event.width = static_cast<int>(*w);
    event.height = static_cast<int>(*h);
}

ScriptEvent parseEvent(const json& line) {
    // Without this check an array such as [1] would be reported as lacking a frame, since
    // contains() is false for anything but an object.
    if (!line.is_object()) throw std::invalid_argument("not a JSON object");
    // The line is const, so operator[] must not be asked for a missing key; contains() has to come
    // first here and in the branches below.
    std::optional<long long> frame = line.contains("frame") ? wholeNumber(line["frame"], 0, kMaxFrame) : std::nullopt;
    if (!frame) throw std::invalid_argument("\"frame\" must be a whole number from 0 to " + std::to_string(kMaxFrame));
    ScriptEvent event;
    event.frame = *frame;
    // Callers must have found the key already; this checks only the type of its value.
    auto text = [&](const char* key) {
        if (!line[key].is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
        return line[key].get<std::string>();
    };
    // The order of the branches is a precedence: a line with both "touch" and "text" is a touch,
    // and its text is ignored without an error.
    if (line.contains("touch")) {
        std::string phase = text("touch");
        if (phase == "begin") event.kind = ScriptEvent::Kind::TouchBegin;
        else if (phase == "move") event.kind = ScriptEvent::Kind::TouchMove;
        else if (phase == "end") event.kind = ScriptEvent::Kind::TouchEnd;
        else throw std::invalid_argument("\"touch\" must be \"begin\", \"move\" or \"end\"");
        // The id is required even though the field defaults to 0. The largest accepted is
        // 1073741823.
        std::optional<long long> id = line.contains("id") ? wholeNumber(line["id"], 0, kMaxTouchId) : std::nullopt;
        if (!id) throw std::invalid_argument("a touch needs a whole number \"id\" from 0 to " + std::to_string(kMaxTouchId));
        event.id = *id;
        // Every phase needs both coordinates, "end" included.
        event.x = coordinate(line, "x");
        event.y = coordinate(line, "y");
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
    } else if (line.contains("resize")) {
        parseSize(line["resize"], event);
    } else {
        throw std::invalid_argument("needs one of \"touch\", \"text\", \"key\", \"app\", \"dialog\" or \"resize\"");
    }
    return event;
}

} // namespace

std::vector<ScriptEvent> parseInputScript(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The \r lets blank lines of a text with Windows line ends count as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            std::string why;
            std::optional<json> value = parseJson(line, kScriptJsonBytes, &why);
            // Thrown inside the try so that a syntax error gets the same line prefix as a bad
            // event.
            if (!value) throw std::invalid_argument(why);
            events.push_back(parseEvent(*value));
        } catch (const std::exception& error) {
            throw ScriptError("line " + std::to_string(number) + ": " + error.what());
        }
    }
    // Stability keeps a touch's begin ahead of its end when both name one frame: frames 5, 2, 5
    // become 2, 5, 5 with the two fives in their written order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

} // namespace kv
