/*
 * Turns the command line into an Args value, or throws an ArgsError with a one-line message.
 * parseArgs walks the arguments once from left to right, setting a field for each flag it knows.
 * Options that need a value take the next argument and pass numbers and sizes through the strict
 * readers above it, which reject a text that is not used up to its end. The usage text is written
 * by hand, apart from the parser, so a new option has to be added in both places.
 */
#include "driver/Args.h"

#include <charconv>
#include <cmath>

namespace kv {

namespace {

// from_chars skips no spaces and takes no leading plus sign, and for an unsigned T no minus sign
// either, so "-1" is refused for --seed by the parse itself and not by the minimum.
template <class T>
T wholeNumber(const std::string& flag, const std::string& text, T min) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An end short of the text means trailing characters: "12ms" parses as 12 but stops at the
    // "m". A number too large for T comes back as an error, not cut down.
    if (error != std::errc() || end != text.data() + text.size() || value < min)
        throw ArgsError(flag + " needs a whole number of at least " + std::to_string(min) + ", got '" + text + "'");
    return value;
}

double positiveReal(const std::string& flag, const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // stod throws on a text without a number and on one out of double's range. Zero used
        // characters then fails the length test below; for an empty text, where the lengths agree,
        // the value 0 fails instead.
        used = 0;
    }
    // stod also reads "inf" and "nan" in full, so the length test alone would let them through.
    if (used != text.size() || !std::isfinite(value) || value <= 0)
        throw ArgsError(flag + " needs a positive number, got '" + text + "'");
    return value;
}

void parseSize(const std::string& text, Args& args) {
    // The first 'x' splits the text: "1280x720" gives 1280 and 720. In "1x2x3" the height would be
    // "2x3", which wholeNumber refuses, as it does the empty height of "800x".
    size_t x = text.find('x');
    if (x == std::string::npos) throw ArgsError("--size needs WIDTHxHEIGHT, got '" + text + "'");
    args.width = wholeNumber<int>("--size", text.substr(0, x), 16);
    args.height = wholeNumber<int>("--size", text.substr(x + 1), 16);
    args.sized = true;
}

} // namespace

Args parseArgs(const std::vector<std::string>& argv) {
    Args args;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& flag = argv[i];
        // Moves the loop index on to the value, so the loop doesn't read it again as a flag. The
        // name `flag` stays bound to the option itself, which keeps the error messages right.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= argv.size()) throw ArgsError(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--headless") args.headless = true;
        else if (flag == "--realtime") args.realtime = true;
        else if (flag == "--play") args.play = true;
        else if (flag == "--autopilot") args.autopilot = true;
        else if (flag == "--help" || flag == "-h") args.help = true;
        else if (flag == "--version") args.version = true;
        else if (flag == "--fullscreen") args.fullscreen = true;
        else if (flag == "--frames") args.frames = wholeNumber<long long>(flag, value(), 0);
        else if (flag == "--frame-ms") args.frameMs = positiveReal(flag, value());
        else if (flag == "--seed") args.seed = wholeNumber<uint64_t>(flag, value(), 0);
        else if (flag == "--size") parseSize(value(), args);
        else if (flag == "--data-dir") args.dataDir = value();
        else if (flag == "--config") args.configFile = value();
        else if (flag == "--input") args.inputFile = value();
        else if (flag == "--dump") args.dumpFile = value();
        else if (flag == "--screenshot") args.screenshotFile = value();
        else if (flag == "--screenshot-every") {
            // Two values follow this flag, and they must be taken in this order: first the
            // interval, then the directory.
            args.screenshotEvery = wholeNumber<long long>(flag, value(), 1);
            args.screenshotDir = value();
        } else if (flag == "--texture-sheets") {
            args.textureSheetsDir = value();
        } else
            throw ArgsError("unknown option '" + flag + "' (see --help)");
    }
    return args;
}

std::string usage() {
    return "Usage: kelvora [options]\n"
           "Play Kelvora in a window, or run it headless for tests and scripts.\n"
           "\n"
           "  --headless              no window, no audio; a virtual clock steps each frame\n"
           "  --frames N              stop after N frames\n"
           "  --frame-ms MS           virtual clock step per frame (default 16.667)\n"
           "  --realtime              pace frames by the wall clock (network answers arrive)\n"
           "  --seed S                seed of the random source (default: a fresh one)\n"
           "  --size WxH              stage size in pixels (default 1280x720, or the window's last size)\n"
           "  --fullscreen            start in full screen (F11 or Alt+Enter switch it in the window)\n"
           "  --data-dir DIR          where the stores, the log and other files go\n"
           "  --config FILE           a JSON object of settings (see README)\n"
           "  --input FILE            JSON lines of scripted events (see README)\n"
           "  --play                  press Play as soon as the menu is up\n"
           "  --autopilot             the player's snake steers itself (F2 toggles it in a window)\n"
           "  --dump FILE             write the game state as JSON after the last frame\n"
           "  --screenshot FILE       write the last frame as PNG\n"
           "  --screenshot-every N DIR  write every Nth frame as DIR/frame-NNNNNN.png\n"
           "  --texture-sheets DIR    write the packed texture sheets as DIR/sheetN.png at the end\n"
           "  --help, --version\n";
}

} // namespace kv
