/*
 * Runs the game binary as a separate process and judges it from outside: by its exit status, its
 * output, the JSON dump, the screenshot and the files it stores. Most tests write an input script,
 * call run() and then parse the dump. The runs of one test share a data folder, so a test that
 * needs a fresh start removes it in between. The signal test spawns the process itself, because it
 * needs the process id while the game is still running.
 */
#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kv {

namespace fs = std::filesystem;
using test::TempDir;

// Runs the game binary with a shell command line; returns its exit status.
struct Headless : ::testing::Test {
    TempDir dir;
    // A std::string must not be built from a null pointer, so an unset KV_BINARY becomes an empty
    // path.
    std::string binary = std::getenv("KV_BINARY") ? std::getenv("KV_BINARY") : "";

    // The environment text goes in front of the quoted binary, so it can be a command such as env
    // that starts the game. Each call overwrites out.txt and err.txt, so out() and err() tell only
    // about the latest run.
    int run(const std::string& arguments, const std::string& environment = "") {
        std::string command = environment + " '" + binary + "' " + arguments + " --data-dir '" +
                              (dir.path() / "data").string() + "' >'" + (dir.path() / "out.txt").string() +
                              "' 2>'" + (dir.path() / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code. Anything but a normal exit gives -1,
        // which no expected status equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err() { return test::readFile(dir.path() / "err.txt"); }
    std::string out() { return test::readFile(dir.path() / "out.txt"); }
    // Needs a run that was given --dump with path("dump.json"); text that is not JSON throws and
    // fails the test.
    nlohmann::json dump() { return nlohmann::json::parse(test::readFile(dir.path() / "dump.json")); }
    std::string path(const char* name) { return (dir.path() / name).string(); }
};

TEST_F(Headless, ThirtyFramesGiveAScreenshotAndADump) {
    // Says plainly that KV_BINARY is not set, before the shell is asked to run an empty name.
    ASSERT_FALSE(binary.empty());
    ASSERT_EQ(run("--headless --frames 30 --seed 3 --screenshot " + path("out.png") + " --dump " + path("dump.json")),
              0)
        << err();
    nlohmann::json state = dump();
    EXPECT_EQ(state["ccfr"], 8);
    EXPECT_EQ(state["frames"], 30);
    EXPECT_EQ(state["logic_created"], true);
    EXPECT_EQ(state["built_game"], true);
    EXPECT_EQ(state["load_screen"], false);
    EXPECT_EQ(state["stores"]["game"]["stgalertdone"], "2");
    std::string png = test::readFile(path("out.png"));
    // A PNG file opens with a signature of 8 bytes, whose second to fourth are the letters "PNG".
    // More than 8 bytes means that something follows it.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(Headless, TheVirtualClockStepsByFrameMs) {
    ASSERT_EQ(run("--headless --frames 11 --frame-ms 10 --dump " + path("dump.json")), 0) << err();
    nlohmann::json state = dump();
    // Both times are taken from the same virtual clock, so after the last frame they agree
    // exactly, with no tolerance for real time.
    EXPECT_DOUBLE_EQ(state["currentTime"].get<double>() - state["ltm"].get<double>(), 0);
    // The controller is built in the first frame and runs from the second: ten frames of 10 ms.
    EXPECT_NEAR(state["fr"].get<double>(), 10 * 1.56, 1e-9);
}

TEST_F(Headless, PlayStartsAMatchAndTheMenuFadesAway) {
    ASSERT_EQ(run("--headless --frames 200 --play --dump " + path("dump.json")), 0) << err();
    nlohmann::json state = dump();
    EXPECT_EQ(state["playing"], true);
    EXPECT_EQ(state["single_player"], true);
    EXPECT_EQ(state["jcfr"], 1);
}

TEST_F(Headless, SameSeedSameRun) {
    // The autopilot keeps a living arena going, so the two dumps hold snakes, food and a rank.
    std::string common = "--headless --frames 3000 --size 320x180 --play --autopilot --seed 5 --dump ";
    ASSERT_EQ(run(common + path("a.json")), 0) << err();
    nlohmann::json first = nlohmann::json::parse(test::readFile(path("a.json")));
    EXPECT_FALSE(first["snakes"].empty());
    EXPECT_GT(first["totalFoods"].get<int>(), 0);
    // The first run leaves its stores behind; without this the second would start from them and
    // not from the same state.
    fs::remove_all(dir.path() / "data");
    ASSERT_EQ(run(common + path("b.json")), 0) << err();
    // Compares the raw text, so the order of members and the spelling of numbers have to match as
    // well as the values.
    EXPECT_EQ(test::readFile(path("a.json")), test::readFile(path("b.json")));
}

TEST_F(Headless, DumpHoldsTheLeaderboardLinesAndHowEachSnakeSteers) {
    ASSERT_EQ(run("--headless --frames 3000 --size 320x180 --play --autopilot --seed 5 --dump " + path("dump.json")), 0)
        << err();
    nlohmann::json state = dump();
    const nlohmann::json& lines = state["highscore_lines"];
    ASSERT_EQ(lines.size(), 10u);
    // -1 marks that there is no line above yet. The scores consist of digits only, so none of them
    // can be negative.
    long long above = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["place"], "#" + std::to_string(i + 1));
        EXPECT_TRUE(lines[i]["name"].is_string());
        const std::string score = lines[i]["score"];
        // An empty text would pass the digit check below and then make stoll throw.
        ASSERT_FALSE(score.empty());
        EXPECT_EQ(score.find_first_not_of("0123456789"), std::string::npos) << score;
        if (above >= 0) {
            // Equal scores may follow each other; only a rise from one line to the next is wrong.
            EXPECT_LE(std::stoll(score), above) << "best first";
        }
        above = std::stoll(score);
    }
    EXPECT_LE(state["rank"].get<int>(), state["snake_count"].get<int>());

    ASSERT_GT(state["snakes"].size(), 1u);
    for (const nlohmann::json& s : state["snakes"]) {
        if (s["id"] != 1) { // the player's snake gets its caution with the autopilot's first step
            EXPECT_GE(s["cowardice"].get<double>(), 126) << s["nick"];
            EXPECT_LE(s["cowardice"].get<double>(), 462) << s["nick"];
        }
        const int side = s["avoidance_dir"];
        EXPECT_TRUE(side == 1 || side == 2);
        for (const char* flag : {"violent", "excited", "accelerating"}) EXPECT_TRUE(s[flag].is_boolean()) << flag;
        for (const char* time : {"stop_violence_after_tm", "stop_excitement_after_tm", "last_avoidance_dir_change_mtm"})
            EXPECT_TRUE(s[time].is_number()) << time;
        EXPECT_TRUE(s["change_target_after_mtm"].is_number() || s["change_target_after_mtm"].is_null());
        // The null test comes first, because a null value has no "xx" to look up.
        EXPECT_TRUE(s["target_food"].is_null() || s["target_food"]["xx"].is_number());
    }
    EXPECT_TRUE(state["allow_violence_after_tm"].is_number());
}

TEST_F(Headless, BackgroundPausesAndForegroundResumes) {
    test::writeFile(path("in.jsonl"), "{\"frame\": 20, \"app\": \"background\"}\n");
    // The first run never comes back to the front, so its fr stays where the pause left it. The
    // second resumes at frame 30 and has the last ten frames to pass that value.
    ASSERT_EQ(run("--headless --frames 40 --input " + path("in.jsonl") + " --dump " + path("dump.json")), 0) << err();
    EXPECT_EQ(dump()["rendering_paused"], true);
    double paused = dump()["fr"];
    test::writeFile(path("in.jsonl"), "{\"frame\": 20, \"app\": \"background\"}\n{\"frame\": 30, \"app\": \"foreground\"}\n");
    ASSERT_EQ(run("--headless --frames 40 --input " + path("in.jsonl") + " --dump " + path("dump.json")), 0) << err();
    EXPECT_EQ(dump()["rendering_paused"], false);
    EXPECT_GT(dump()["fr"].get<double>(), paused);
}

TEST_F(Headless, BadInputAndArgumentsExitWithStatusTwo) {
    test::writeFile(path("in.jsonl"), "{\"frame\": 1, \"key\": \"A\"}\n{\"frame\": 2, \"touch\": \"tap\"}\n");
    EXPECT_EQ(run("--headless --frames 3 --input " + path("in.jsonl")), 2);
    EXPECT_NE(err().find("line 2"), std::string::npos) << err();
    EXPECT_EQ(run("--headless --frames x"), 2);
    EXPECT_NE(err().find("--frames"), std::string::npos);
    EXPECT_EQ(run("--headless --wat"), 2);
    test::writeFile(path("bad.json"), "[1, 2]");
    EXPECT_EQ(run("--headless --frames 1 --config " + path("bad.json")), 2);
}

// Every hostile --input and --config ends the run at once with one line on stderr and status 2.
TEST_F(Headless, HostileInputAndConfigFilesAreOneLineAndStatusTwo) {
    fs::create_directory(path("folder"));
    // 16777217 blank lines, one byte more than 16 MiB. Blank lines are otherwise allowed, so only
    // the size can make this file fail.
    test::writeFile(path("huge.jsonl"), std::string((16 << 20) + 1, '\n'));
    test::writeFile(path("huge.json"), "{\"language\": \"" + std::string(64 << 10, 'x') + "\"}");
    // 60000 brackets stay under the 64 KiB that huge.json exceeds, so the depth is what gets
    // reported.
    test::writeFile(path("deep.json"), std::string(30000, '[') + std::string(30000, ']'));
    // The script's limit is far larger, so 200000 brackets still count as too deep and not as too
    // large, and the message carries the line number.
    test::writeFile(path("deep.jsonl"), "{\"frame\": 1, \"key\": " + std::string(100000, '[') + std::string(100000, ']') + "}\n");
    struct Case {
        std::string option;
        std::string file;
        const char* said;
    };
    for (const Case& c : {Case{"--input", path("folder"), "not a regular file"},
                          Case{"--input", "/dev/zero", "not a regular file"},
                          Case{"--input", path("huge.jsonl"), "too large"},
                          Case{"--input", path("deep.jsonl"), "line 1: nested deeper"},
                          Case{"--input", path("absent.jsonl"), "absent"},
                          Case{"--config", path("folder"), "not a regular file"},
                          Case{"--config", "/dev/zero", "not a regular file"},
                          Case{"--config", path("huge.json"), "too large"},
                          Case{"--config", path("deep.json"), "nested deeper"}}) {
        SCOPED_TRACE(c.option + " " + c.file);
        EXPECT_EQ(run("--headless --frames 3 " + c.option + " '" + c.file + "'"), 2);
        std::string text = err();
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        // Exactly one newline: the message is there, and nothing else was printed along with it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST_F(Headless, ScriptNumbersOutOfRangeAreBadLines) {
    // The whole numbers lie outside the signed 64-bit range, the last one being 2^64 - 1. The
    // coordinates of 1e300 are finite as double but far beyond the largest float, about 3.4e38.
    for (std::string line : {R"({"frame": 1e300, "key": "A"})", R"({"frame": -1e300, "key": "A"})",
                             R"({"frame": 9.3e18, "key": "A"})", R"({"frame": 18446744073709551615, "key": "A"})",
                             R"({"frame": 1, "touch": "begin", "id": 9.3e18, "x": 1, "y": 1})",
                             R"({"frame": 1, "touch": "begin", "id": 1, "x": 1e300, "y": 1})",
                             R"({"frame": 1, "touch": "begin", "id": 1, "x": 1, "y": -1e300})"}) {
        SCOPED_TRACE(line);
        test::writeFile(path("in.jsonl"), "\n" + line + "\n");
        EXPECT_EQ(run("--headless --frames 3 --input " + path("in.jsonl")), 2);
        EXPECT_NE(err().find("line 2"), std::string::npos) << err();
    }
}

namespace {

// A rectangle in stage pixels: x and y are its lowest corner, and w and h reach from there.
struct Box {
    double x, y, w, h;
};

// A button's picture (its hit area less the touch margin) or an overlay node, from the dump.
Box boxOf(const nlohmann::json& j) {
    // Overlay nodes carry no padding and are taken as they are. A button at x 50 with width 100
    // and padding 10 has its picture from 60 to 140, so the padding is added once and taken off
    // the width twice.
    const double pad = j.contains("padding") ? j["padding"].get<double>() : 0;
    return {j["x"].get<double>() + pad, j["y"].get<double>() + pad, j["width"].get<double>() - 2 * pad,
            j["height"].get<double>() - 2 * pad};
}

// Half a pixel of slack allows for rounding in the layout. The width must be positive, since an
// empty box would lie inside nearly anything.
void expectInside(const Box& b, const Box& area, const std::string& what) {
    EXPECT_GT(b.w, 0) << what;
    EXPECT_GE(b.x, area.x - 0.5) << what;
    EXPECT_GE(b.y, area.y - 0.5) << what;
    EXPECT_LE(b.x + b.w, area.x + area.w + 0.5) << what;
    EXPECT_LE(b.y + b.h, area.y + area.h + 0.5) << what;
}

// Every box must lie in the area and no two may overlap; starting j after i tests each pair once.
void expectApart(const std::vector<std::pair<std::string, Box>>& boxes, const Box& area) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        expectInside(boxes[i].second, area, boxes[i].first);
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i].second, &b = boxes[j].second;
            // Two boxes overlap when their spans cross on both axes. The comparisons are strict,
            // so boxes that only touch, such as 0 to 10 and 10 to 20, count as apart.
            EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                << boxes[i].first << " over " << boxes[j].first;
        }
    }
}

} // namespace

// The window changes size in the menu or halfway through a match: hit areas and the overlay are
// laid out for the new stage, and a stage narrower than 4:3 shows the 4:3 screen in a band.
TEST_F(Headless, AScriptedResizeLaysTheMenuAndTheMatchOutAgain) {
    // The window's new size, then the top and height of the band that the screen should get in it.
    struct Case {
        int w, h, view_y, view_h;
    };
    // The first size is wider than 4:3 and the second exactly 4:3, so both use the full height. At
    // 540x960 the band is 540 * 3 / 4 = 405 high, and (960 - 405) / 2 = 277.5 gives the top 277.
    for (const Case c : {Case{1600, 900, 0, 900}, Case{1024, 768, 0, 768}, Case{540, 960, 277, 405}}) {
        for (const bool match : {false, true}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (match ? " in a match" : " in the menu"));
            fs::remove_all(dir.path() / "data");
            // The resize comes at frame 30 in the menu and at frame 200 in a match, which leaves
            // at least 100 of the 300 frames for the new layout.
            test::writeFile(path("in.jsonl"), "{\"frame\": " + std::to_string(match ? 200 : 30) + ", \"resize\": [" +
                                                  std::to_string(c.w) + ", " + std::to_string(c.h) + "]}\n");
            ASSERT_EQ(run(std::string("--headless --frames 300 --seed 4 ") + (match ? "--play --autopilot " : "") +
                          "--input " + path("in.jsonl") + " --dump " + path("dump.json")),
                      0)
                << err();
            const nlohmann::json state = dump();
            const nlohmann::json& layout = state["layout"];
            EXPECT_EQ(layout["stage"]["width"], c.w);
            EXPECT_EQ(layout["stage"]["height"], c.h);
            EXPECT_EQ(layout["view"]["y"], c.view_y);
            EXPECT_EQ(layout["view"]["height"], c.view_h);
            const Box view{0, static_cast<double>(c.view_y), static_cast<double>(c.w), static_cast<double>(c.view_h)};
            const nlohmann::json& hud = layout["hud"];
            if (!match) {
                const nlohmann::json& buttons = state["buttons"];
                expectApart({{"play", boxOf(buttons["offlinebtn"])},
                             {"skin", boxOf(buttons["skinbtn"])},
                             {"privacy", boxOf(buttons["gamecenterbtn"])},
                             {"settings", boxOf(buttons["settingsbtn"])},
                             {"nickname", boxOf(hud["nick_input_mc"])}},
                            view);
                // The checks below need a running match and a snake of the player's, which the
                // menu run does not have.
                continue;
            }
            ASSERT_EQ(state["single_player"], true);
            ASSERT_EQ(state["jcfr"], 1);
            expectApart({{"leaderboard", boxOf(hud["highscore_batch"])},
                         {"length", boxOf(hud["length_batch"])},
                         {"boost", boxOf(hud["boost_ii"])},
                         {"move controls", boxOf(hud["flippa_ii"])}},
                        view);
            // The minimap is left out of the overlap test above and only has to stay within the
            // band.
            expectInside(boxOf(hud["minimap_ii"]), view, "minimap");
            // The camera keeps the player's snake on the stage's centre.
            EXPECT_EQ(layout["view_xx"], state["player"]["xx"]);
            EXPECT_NEAR(layout["centre"]["x"].get<double>(), c.w / 2.0, 1);
            EXPECT_NEAR(layout["centre"]["y"].get<double>(), c.h / 2.0, 1);
        }
    }
}

// A scripted Escape reaches the game as a key from the window does.
TEST_F(Headless, AScriptedEscapeLeavesTheSettingsScreen) {
    // This run only finds out where the settings button is. The later runs use the same window
    // size, so the position holds for them.
    ASSERT_EQ(run("--headless --frames 20 --size 800x480 --dump " + path("dump.json")), 0) << err();
    const Box gear = boxOf(dump()["buttons"]["settingsbtn"]);
    const std::string x = std::to_string(gear.x + gear.w / 2), y = std::to_string(gear.y + gear.h / 2);
    // The finger goes down in frame 20 and up in frame 21 at the same point, which makes a tap and
    // not a drag.
    const std::string tap = "{\"frame\": 20, \"touch\": \"begin\", \"id\": 1, \"x\": " + x + ", \"y\": " + y +
                            "}\n{\"frame\": 21, \"touch\": \"end\", \"id\": 1, \"x\": " + x + ", \"y\": " + y + "}\n";
    // The run without Escape is the control: it proves that the tap opens the settings screen, so
    // a closed screen in the other run is the work of the key.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "with Escape" : "without");
        fs::remove_all(dir.path() / "data");
        test::writeFile(path("in.jsonl"), tap + (escape ? "{\"frame\": 60, \"key\": \"Escape\"}\n" : ""));
        ASSERT_EQ(run("--headless --frames 100 --size 800x480 --input " + path("in.jsonl") + " --dump " + path("dump.json")),
                  0)
            << err();
        EXPECT_EQ(dump()["settings_shown"], !escape);
    }
}

TEST_F(Headless, NoDisplayWithoutHeadlessIsOneLineAndStatusTwo) {
    // SDL_VIDEODRIVER is removed along with the display variables, because it could select a
    // driver that needs no display.
    EXPECT_EQ(run("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"), 2);
    std::string text = err();
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(Headless, HelpAndVersion) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(out().find("--headless"), std::string::npos);
    EXPECT_EQ(run("--version"), 0);
    // The version text has to begin with the name and a space; what follows is left open.
    EXPECT_EQ(out().rfind("kelvora ", 0), 0u);
}

// A run that ends before a deferred write is due still leaves it on disk: the badge key is written
// when the screens are built, and thirty frames are half a second.
TEST_F(Headless, TheEndOfARunFlushesWhatIsPending) {
    ASSERT_EQ(run("--headless --frames 30 --size 320x180"), 0) << err();
    auto stored = nlohmann::json::parse(test::readFile(dir.path() / "data" / "game.json"));
    EXPECT_EQ(stored["stgalertdone"], "2");
}

// The centre of a button of the dump, in stage pixels.
std::pair<double, double> centre(const nlohmann::json& button) {
    // The touch margin is the same on every side, so the full hit area has the same centre as the
    // picture and no padding is needed here.
    return {button["x"].get<double>() + button["width"].get<double>() / 2,
            button["y"].get<double>() + button["height"].get<double>() / 2};
}

// Two script lines, the touch beginning in the given frame and ending in the next. Each ends with
// a newline, so the results of several calls can be joined into one script.
std::string tap(int frame, std::pair<double, double> at) {
    std::string where =
        ", \"id\": 1, \"x\": " + std::to_string(at.first) + ", \"y\": " + std::to_string(at.second) + "}\n";
    return "{\"frame\": " + std::to_string(frame) + ", \"touch\": \"begin\"" + where + "{\"frame\": " +
           std::to_string(frame + 1) + ", \"touch\": \"end\"" + where;
}

// The game picks the joystick on the settings screen and is then sent a quit signal in the middle
// of a long run: it keeps the mode, writes its dump and exits with 128 + the signal.
TEST_F(Headless, AQuitSignalEndsTheRunCleanly) {
    const std::string size = " --size 320x180";
    ASSERT_EQ(run("--headless --frames 12 --dump " + path("buttons.json") + size), 0) << err();
    nlohmann::json buttons = nlohmann::json::parse(test::readFile(path("buttons.json")))["buttons"];
    // The first tap opens the settings screen and the second, 28 frames later, picks the joystick
    // on it. The dump already has the position of that second button while the menu is showing.
    test::writeFile(path("in.jsonl"), tap(12, centre(buttons["settingsbtn"])) + tap(40, centre(buttons["sfjbtn"])));

    // Far more frames than the taps need, but a bound, should the run never get that far.
    const long long frames = 50000;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove_all(dir.path() / "data");
        // These strings own the text that argv points into, so they must stay unchanged until the
        // process has been spawned.
        std::vector<std::string> words = {binary,   "--headless", "--frames",     std::to_string(frames),
                                          "--size", "320x180",    "--input",      path("in.jsonl"),
                                          "--dump", path("dump.json"), "--data-dir", (dir.path() / "data").string()};
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        // posix_spawn finds the end of the arguments by a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Descriptors 1 and 2 go to the same files that run() uses, so err() works for this
        // process too.
        posix_spawn_file_actions_addopen(&files, 1, path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child starts with the signals at their defaults, even if this test runs under nohup.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        // An ignored signal stays ignored in a new program, and nohup ignores SIGHUP; without the
        // reset the child might never notice it.
        sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, binary.c_str(), &files, &attributes, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);

        // The mode reaches the disk while the run goes on; then the signal comes.
        int status = 0;
        bool exited = false;
        // Polls every 20 ms until the stored mode is "3", or until the process has ended and the
        // mode can no longer come.
        for (;;) {
            // The game may be writing at this moment. With exceptions off, unfinished JSON gives a
            // discarded value, which is no object, and the loop tries again.
            auto stored = nlohmann::json::parse(test::readFile(dir.path() / "data" / "game.json"), nullptr, false);
            if (stored.is_object() && stored.value("control_mode", "") == "3") break;
            // WNOHANG returns 0 while the child runs, and its id once it has ended. In that case
            // the status has been collected and the process must not be waited for again.
            if ((exited = waitpid(child, &status, WNOHANG) == child)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Has to stop the test here, because the id of a collected process may already belong to
        // another one and must not be signalled.
        ASSERT_FALSE(exited) << "the run ended before the mode was stored: " << err();
        ASSERT_EQ(kill(child, signal), 0);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of quitting";
        // SIGTERM is 15 and gives 143, SIGINT is 2 and gives 130, SIGHUP is 1 and gives 129.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << err();
        nlohmann::json state = dump();
        // The second tap begins in frame 40, so a run that stored the mode has to be past it.
        // Staying below the bound shows that the signal ended the run and not the frame count.
        EXPECT_GT(state["frames_run"].get<long long>(), 40);
        EXPECT_LT(state["frames_run"].get<long long>(), frames);
        EXPECT_EQ(state["stores"]["game"]["control_mode"], "3");
        // Read again after the exit, so it shows what the finished process left on disk and not
        // what the loop saw earlier.
        auto stored = nlohmann::json::parse(test::readFile(dir.path() / "data" / "game.json"));
        EXPECT_EQ(stored["control_mode"], "3");
        EXPECT_EQ(stored["stgalertdone"], "2");
    }
}

} // namespace kv
