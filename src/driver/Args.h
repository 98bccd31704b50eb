#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

// The game binary's command line.
struct Args {
    bool headless = false;
    bool realtime = false;
    bool play = false;
    bool autopilot = false;
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    std::optional<long long> frames;        // run this many frames, then stop
    double frameMs = 1000.0 / 60.0;         // virtual clock step per frame
    std::optional<uint64_t> seed;
    int width = 1280, height = 720;
    bool sized = false;                     // --size was given: it wins over the saved window
    std::string dataDir;                    // empty: the XDG data home's "kelvora"
    std::string configFile;
    std::string inputFile;
    std::string dumpFile;
    std::string screenshotFile;
    long long screenshotEvery = 0;
    std::string screenshotDir;
    std::string textureSheetsDir;           // the packed texture sheets go here after the last frame
};

// A bad command line; what() is the one-line message for the user.
struct ArgsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options of a command line (without the program's name); a bad one throws an ArgsError.
Args parseArgs(const std::vector<std::string>& argv);
// The help text: every option with its meaning.
std::string usage();

} // namespace kv
