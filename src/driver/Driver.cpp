/*
 * Runs one whole game session from parsed arguments to exit status. runGame loads the settings and
 * the input script and builds a Session, which opens the app, fills the Stage with the devices and
 * callbacks the game uses, and creates the renderer and Main. From then on each turn moves the
 * virtual clock, delivers scripted events and steps the app, whose callbacks come back to the
 * Session to advance and draw the game. When the turns stop, end() saves, writes the requested
 * output files and takes the parts down while those they depend on still exist.
 */
#include "driver/Driver.h"

#include "cloud/CloudSettings.h"
#include "config/Settings.h"
#include "driver/Dump.h"
#include "driver/Screenshot.h"
#include "game/Main.h"
#include "platform/app/App.h"
#include "platform/app/Loop.h"
#include "platform/app/QuitSignals.h"
#include "platform/audio/Audio.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Environment.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/display/GlRenderer.h"
#include "platform/display/Root.h"
#include "platform/net/HttpClient.h"
#include "platform/services/DesktopDialogs.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedDialogs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace kv {

namespace fs = std::filesystem;

namespace {

// The driver's own finger for --play, apart from the mouse's and any script's.
constexpr int64_t kPlayTouchId = 1 << 30;

// A variable that is set but empty counts as unset. With XDG_DATA_HOME unset and HOME as /home/u
// the result is /home/u/.local/share/kelvora; with neither, a directory under the current one is
// used.
fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "kelvora";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/kelvora";
    return fs::current_path() / "kelvora-data";
}

// Throws on failure instead of returning an empty text, so a missing script isn't taken for an
// empty one; runGame prints the message and returns 2.
std::string readText(const std::string& path, const char* what, size_t maxBytes) {
    FileText file = readBoundedFile(path, maxBytes);
    if (!file.read()) throw std::runtime_error(std::string("cannot read the ") + what + " file " + path + ": " + file.reason());
    return std::move(file.text);
}

// A file that can't be opened leaves the stream failed, so nothing is written and the result is
// false.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Everything one run of the game needs, wired together; the App's frames drive it.
class Session : public AppListener {
public:
    // The initializers read args_, the member, because the parameter has been moved from by then.
    // They run in the order of the fields below: the clocks and random_ must stay declared before
    // stage_, which is given references to them. Only a headless run without --realtime gets the
    // virtual clock, so its game time depends on frame count and not on machine speed.
    Session(Args args, Settings settings, std::vector<ScriptEvent> script)
        : args_(std::move(args)), settings_(std::move(settings)), script_(std::move(script)), random_(args_.seed.value_or(Random::freshSeed())),
          stage_(args_.headless && !args_.realtime ? static_cast<Clock&>(virtualClock_) : wallClock_, random_) {}

    int run();

    void onFrame() override;
    void onTouch(const TouchEvent& touch) override;
    void onText(std::string_view text) override { stage_.textInput(text); }
    void onKey(std::string_view key) override;
    void onActivate() override { stage_.activate(); }
    void onDeactivate() override { stage_.deactivate(); }
    void onResize(int width, int height) override;

private:
    bool open();
    fs::path dataDir() const;
    void placeWindow(AppOptions& options) const;
    void resizeStage(int width, int height);
    void fillStage();
    void applyScript(long long frame);
    void apply(const ScriptEvent& event);
    void pressPlayWhenReady();
    void render();
    bool screenshot(const std::string& path);
    bool turn();
    nlohmann::json state() const;
    bool finish();
    int end();

    // Copies: in the browser the session outlives the stack it was made on (runLoop).
    const Args args_;
    const Settings settings_;
    std::vector<ScriptEvent> script_;
    // Index of the first script event not yet delivered; it only moves forward.
    size_t nextEvent_ = 0;
    // The number of the current turn, counted from 1. framesRun_ counts the onFrame calls instead,
    // so the two may differ, and the dump reports both.
    long long frame_ = 0;
    long long framesRun_ = 0;
    std::chrono::steady_clock::time_point started_;

    WallClock wallClock_;
    VirtualClock virtualClock_;
    Random random_;
    Stage stage_;
    App app_;
    std::unique_ptr<Dialogs> dialogs_;
    // Points into dialogs_ and owns nothing. It stays null in a windowed run, which is how apply()
    // and state() tell whether dialogs are scripted.
    ScriptedDialogs* scriptedDialogs_ = nullptr;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<Main> main_;
    // Set at the first automatic press of Play. After that --play alone presses no more; only the
    // autopilot's return to the menu allows another press.
    bool played_ = false;
    // The largest world seen during the run, for soak runs.
    nlohmann::json peaks_ = {{"foods", 0}, {"food_slots", 0}, {"pool_slots", 0}, {"snakes", 0}, {"points", 0}};
    void notePeaks();
};

// Gives false after printing the reason, and run() then returns 2 before a stage, renderer or game
// exists. The display is checked first so that a windowed start without one gets a message naming
// --headless.
bool Session::open() {
    if (!args_.headless && !hasDisplay()) {
        std::fprintf(stderr, "kelvora: no display available; use --headless to run without one\n");
        return false;
    }
    AppOptions options;
    options.width = args_.width;
    options.height = args_.height;
    options.headless = args_.headless;
    if (!args_.headless) placeWindow(options);
    std::string error;
    if (!app_.open(options, error)) {
        if (args_.headless)
            std::fprintf(stderr, "kelvora: cannot start headless: %s\n", error.c_str());
        else
            std::fprintf(stderr, "kelvora: no display available (use --headless): %s\n", error.c_str());
        return false;
    }
    return true;
}

fs::path Session::dataDir() const { return args_.dataDir.empty() ? defaultDataDir() : fs::path(args_.dataDir); }

// A window opens where and as large as it was left (where that still fits on a display),
// unless the command line gives its size.
void Session::placeWindow(AppOptions& options) const {
    std::optional<WindowState> saved = loadWindowState(dataDir());
    // The saved full-screen state counts even when --size is given; --size only keeps the saved
    // window state out of the options.
    options.fullscreen = args_.fullscreen || (saved && saved->fullscreen);
    if (!args_.sized) options.saved = saved;
}

// Needs the opened app, since the drawable size, display, language and texture limit are asked of
// it. It must finish before Main is built, which gets the stage with these fields set.
void Session::fillStage() {
    const fs::path dir = dataDir();
    // A directory that can't be made doesn't stop the game here; the error is dropped and the
    // start goes on.
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    log::setFile(dir / "kelvora.log");
    stage_.dataDir = dir;

    PixelSize drawable = app_.drawableSize();
    stage_.stageWidth = drawable.width;
    stage_.stageHeight = drawable.height;
    DisplayInfo display = app_.display();
    // Pixels and dots per inch from the settings file are cast to int: keep them to a real screen's range.
    constexpr double kMaxPixels = 1 << 16;
    // A screenWidth setting wins over the display's width, and the drawable's width stands in when
    // the display reports none. The height below follows the same rule.
    stage_.screenWidth = static_cast<int>(settings_.number("screenWidth", display.width > 0 ? display.width : drawable.width, 1, kMaxPixels));
    stage_.screenHeight = static_cast<int>(settings_.number("screenHeight", display.height > 0 ? display.height : drawable.height, 1, kMaxPixels));
    stage_.dpi = settings_.number("screenDpi", display.dpi, 1, kMaxPixels);
    stage_.language = settings_.text("language", app_.systemLanguage());
    // A side of zero or less means no usable answer, so the stage keeps its own value.
    if (int side = app_.maxTextureSide(); side > 0) stage_.maxTextureSide = side;

    if (args_.headless) {
        auto scripted = std::make_unique<ScriptedDialogs>(app_.tasks());
        // The raw pointer is taken before the move, which leaves `scripted` empty.
        scriptedDialogs_ = scripted.get();
        dialogs_ = std::move(scripted);
        urls_ = std::make_unique<RecordingUrlOpener>();
    } else {
        dialogs_ = std::make_unique<DesktopDialogs>(app_);
        urls_ = std::make_unique<DesktopUrlOpener>();
    }
    stage_.dialogs = dialogs_.get();
    stage_.urls = urls_.get();
    // The callbacks hold `this`, so the Session must stay at one address and outlive whoever calls
    // them. post is set ahead of the HTTP client and the audio because both are given it below.
    stage_.post = [this](std::function<void()> task) { app_.tasks().post(std::move(task)); };
    stage_.keepAwake = [this](bool on) { app_.keepAwake(on); };
    stage_.textInputOn = [this](bool on) {
        if (on)
            app_.startTextInput();
        else
            app_.stopTextInput();
    };
    stage_.setting = [this](const std::string& key) { return settings_.text(key); };
    http_ = std::make_unique<HttpClient>(HttpOptions{settings_.text("caFile")}, stage_.post);
    audio_ = openAudio(stage_.clock, stage_.post, !args_.headless);
    stage_.audio = audio_.get();
    // Sends errors that the app catches to the stage, the same place applyScript() reports errors
    // of scripted events.
    app_.setErrorHandler([this](std::exception_ptr error) { stage_.uncaughtError(error); });
}

void Session::onTouch(const TouchEvent& touch) {
    StageTouch point{touch.id, touch.x, touch.y};
    switch (touch.phase) {
    case TouchPhase::Begin: stage_.touchBegin(point); break;
    case TouchPhase::Move: stage_.touchMove(point); break;
    case TouchPhase::End: stage_.touchEnd(point); break;
    }
}

// F2 hands the player's snake to the autopilot and back, for watching a long match.
void Session::onKey(std::string_view key) {
    // main_ is empty until run() has built it, and logic() may be null after that, so F2 reaches
    // the autopilot only once both exist. Before then it goes to the stage like other keys.
    Logic* logic = main_ ? main_->logic() : nullptr;
    if (key == "F2" && logic) {
        logic->autopilot = !logic->autopilot;
        // On the way back to the player, accelerating is set from snake_wmd, so a boost chosen by
        // the autopilot doesn't stay on.
        if (!logic->autopilot && logic->state.snake) logic->state.snake->accelerating = logic->state.snake_wmd;
        return;
    }
    stage_.keyDown(key);
}

void Session::onResize(int width, int height) {
    // The new size is stored first so that whatever resize() sets off reads it and not the old
    // one.
    stage_.stageWidth = width;
    stage_.stageHeight = height;
    stage_.resize();
}

// A scripted resize changes the window as a user would; the game hears of it from the window.
void Session::resizeStage(int width, int height) {
    std::string error;
    // A failed resize is only logged, and the run goes on at the old size.
    if (!app_.resizeWindow(width, height, error))
        log::line("the scripted resize to " + std::to_string(width) + "x" + std::to_string(height) + " failed: " + error);
}

void Session::apply(const ScriptEvent& event) {
    using Kind = ScriptEvent::Kind;
    // Scripted input goes through the same handlers as real input, so a scripted F2 toggles the
    // autopilot too.
    switch (event.kind) {
    case Kind::TouchBegin: onTouch({event.id, TouchPhase::Begin, event.x, event.y}); break;
    case Kind::TouchMove: onTouch({event.id, TouchPhase::Move, event.x, event.y}); break;
    case Kind::TouchEnd: onTouch({event.id, TouchPhase::End, event.x, event.y}); break;
    case Kind::Text: onText(event.text); break;
    case Kind::Key: onKey(event.text); break;
    case Kind::Background: onDeactivate(); break;
    case Kind::Foreground: onActivate(); break;
    case Kind::Dialog:
        // Without scripted dialogs, in a windowed run, a dialog answer is passed over.
        if (scriptedDialogs_) scriptedDialogs_->answerNext(event.text);
        break;
    case Kind::Resize: resizeStage(event.width, event.height); break;
    }
}

// Events are delivered as the system would: between frames, each guarded like any callback.
void Session::applyScript(long long frame) {
    // Takes events due at this frame or earlier. It stops at the first later one, so the script
    // has to be in frame order: an event for frame 5 placed after one for frame 9 waits until 9.
    while (nextEvent_ < script_.size() && script_[nextEvent_].frame <= frame) {
        try {
            apply(script_[nextEvent_]);
        } catch (...) {
            stage_.uncaughtError(std::current_exception());
        }
        // Stepping on after a caught error too keeps a throwing event from being delivered over
        // and over.
        ++nextEvent_;
    }
}

// A tap in the middle of the menu's Play button, as a player's finger would make it, once touches
// count and the button takes them. With the autopilot on, every return to the menu is followed by
// the next match, so a long run keeps playing.
void Session::pressPlayWhenReady() {
    Logic* logic = main_->logic();
    if (!logic || !logic->built_game) return;
    if (args_.autopilot && !played_) logic->autopilot = true;
    // True back at the menu, with no match running and no death still pending.
    bool again = args_.autopilot && !logic->playing && logic->dead_mtm == kNoDeath;
    if (!args_.play || (played_ && !again)) return;
    const auto& play = logic->menu.offlinebtn;
    if (logic->ccfr < 8 || !play || play->disabled) return;
    played_ = true;
    // The bounds are in scaled game units, while touches are in stage pixels. With x 400, width
    // 200, a scale of 2 and view_x 10, the tap lands at (400 + 100) / 2 + 10 = 260.
    const Rect r = play->ii->bounds(nullptr);
    const float x = static_cast<float>((r.x + r.width / 2) / logic->display.force_game_scale + logic->display.view_x);
    const float y = static_cast<float>((r.y + r.height / 2) / logic->display.force_game_scale + logic->display.view_y);
    onTouch({kPlayTouchId, TouchPhase::Begin, x, y});
    onTouch({kPlayTouchId, TouchPhase::End, x, y});
}

void Session::onFrame() {
    ++framesRun_;
    // Polling comes first, so what the client hands over is there before the game advances in this
    // frame.
    http_->poll();
    // Logic is asked for only after this call and again further down, because it may be null until
    // the game has created it.
    if (frame_ == 1) main_->firstFrame();
    pressPlayWhenReady();
    if (Logic* logic = main_->logic()) {
        logic->gpu->frame();
        logic->flushSoWhilePaused();
    }
    main_->app().advance(stage_.clock.now());
    notePeaks();
    render();
}

// Runs after the advance in onFrame(), so it sees the world as this frame leaves it. Peaks only
// rise, and they stay at 0 while there is no Logic.
void Session::notePeaks() {
    Logic* logic = main_->logic();
    if (!logic) return;
    auto peak = [this](const char* key, long long value) {
        if (value > peaks_[key].get<long long>()) peaks_[key] = value;
    };
    long long points = 0;
    for (const auto& s : logic->state.snakes) points += static_cast<long long>(s->pts.size());
    // Stored as one more than totalFoods, while the match part of the dump writes totalFoods
    // unchanged: 9 there is 10 here.
    peak("foods", logic->state.totalFoods + 1);
    peak("food_slots", static_cast<long long>(logic->state.foods.size()));
    peak("pool_slots", logic->state.points_dp.len);
    peak("snakes", static_cast<long long>(logic->state.snakes.size()));
    peak("points", points);
}

void Session::render() {
    // While the load screen exists it is drawn alone, over the whole stage, even if Logic exists
    // already.
    if (Root* load = main_->loadScreen()) {
        renderer_->render(*load, stage_.stageWidth, stage_.stageHeight);
        return;
    }
    Logic* logic = main_->logic();
    if (!logic || !logic->gpu->started()) return;
    // The view port is counted from the stage's top, GL counts from its bottom.
    const Framework::Settings& view = logic->gpu->settings();
    const int w = view.viewportWidth > 0 ? view.viewportWidth : stage_.stageWidth;
    const int h = view.viewportHeight > 0 ? view.viewportHeight : stage_.stageHeight;
    // With a stage 720 high and a view port 600 high starting 40 from the top, the bottom edge is
    // at 720 - 40 - 600 = 80.
    renderer_->render(logic->gpu->root(), w, h, view.viewportX, stage_.stageHeight - view.viewportY - h);
}

bool Session::screenshot(const std::string& path) {
    std::vector<uint8_t> pixels = renderer_->readPixels(stage_.stageWidth, stage_.stageHeight);
    if (!writePng(path, stage_.stageWidth, stage_.stageHeight, pixels)) {
        std::fprintf(stderr, "kelvora: cannot write the screenshot %s\n", path.c_str());
        return false;
    }
    return true;
}

// The dump: the world as the game holds it, and how the run went.
nlohmann::json Session::state() const {
    nlohmann::json state = dumpState(*main_);
    if (scriptedDialogs_) state["dialogs"] = dumpDialogs(scriptedDialogs_->shown());
    // After a run that used up --frames this is the requested count, because end() has pulled
    // frame_ back.
    state["frames"] = frame_;
    state["frames_run"] = framesRun_;
    state["draw_calls"] = renderer_->drawCalls();
    // Null when no --seed was given; the fresh seed that was drawn isn't written.
    state["seed"] = args_.seed ? nlohmann::json(*args_.seed) : nlohmann::json(nullptr);
    state["peaks"] = peaks_;
    return state;
}

// Every requested output is tried even after one has failed, and one failure is enough for exit
// status 1. It reads the renderer and the game, so it has to run before end() resets them.
bool Session::finish() {
    bool ok = true;
    if (!args_.screenshotFile.empty()) ok = screenshot(args_.screenshotFile) && ok;
    if (!args_.dumpFile.empty()) {
        if (!writeText(args_.dumpFile, state().dump(2) + "\n")) {
            std::fprintf(stderr, "kelvora: cannot write the dump %s\n", args_.dumpFile.c_str());
            ok = false;
        }
    }
    if (!args_.textureSheetsDir.empty()) {
        Logic* logic = main_->logic();
        if (!logic || !logic->textures.saveSheets(args_.textureSheetsDir)) {
            std::fprintf(stderr, "kelvora: cannot write the texture sheets to %s\n", args_.textureSheetsDir.c_str());
            ok = false;
        }
    }
    return ok;
}

// One frame of the run; false once the run is over.
bool Session::turn() {
    // With --frames 3 the turns 1, 2 and 3 run and the fourth call stops here; with --frames 0 no
    // frame runs at all.
    if (args_.frames && frame_ > *args_.frames) return false;
    // The first frame sees the clock's starting time, so frame n comes (n - 1) steps later: frame
    // 61 at 10 ms per frame is 600 ms in. The clock moves before the script, so events and their
    // frame share one time.
    if (frame_ > 1) virtualClock_.advance(args_.frameMs);
    applyScript(frame_);
    if (!app_.step(*this)) return false;
    if (args_.screenshotEvery > 0 && frame_ % args_.screenshotEvery == 0) {
        // Six characters, at most 19 digits, four more and the end mark make 30, so the largest
        // frame number fits.
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", frame_);
        fs::create_directories(args_.screenshotDir);
        // The result is not used: a failed picture in the series prints its message but changes
        // neither the run nor the exit status.
        screenshot((fs::path(args_.screenshotDir) / name).string());
    }
    // Each deadline is counted from the start and not from the last frame, so small delays don't
    // add up and a late frame is followed by shorter waits.
    if (args_.headless && args_.realtime)
        std::this_thread::sleep_until(started_ + std::chrono::duration<double, std::milli>(frame_ * args_.frameMs));
    ++frame_;
    return true;
}

// The order matters: fillStage() queries the open app, Main takes the filled stage, and the cloud
// and services are given the HTTP client that fillStage() made.
int Session::run() {
    if (!open()) return 2;
    fillStage();
    renderer_ = std::make_unique<GlRenderer>();
    main_ = std::make_unique<Main>(stage_);
    main_->app().configureCloud(*http_, cloudSettings(settings_), stage_.clock);
    main_->configureServices(*http_, settings_);
    // Taken right before the loop, so the time spent loading doesn't count against the frame
    // pacing.
    started_ = std::chrono::steady_clock::now();
    frame_ = 1;
    runLoop({[this] { return turn(); }, [this] { main_->flushStores(); }, [this] { return state().dump(2); },
             [this] { return !args_.headless && main_->logic() && main_->logic()->rendering_paused; }});
    return end();
}

int Session::end() {
    // turn() stops with frame_ one past the limit, 4 for --frames 3, so it is put back for the
    // dump.
    if (args_.frames && frame_ > *args_.frames) frame_ = *args_.frames;
    // Every way out (the last frame, a closed window, a quit signal) keeps what the player set.
    main_->flushStores();
    if (!args_.headless) saveWindowState(stage_.dataDir, app_.windowState());
    bool ok = finish();
    // The game goes first because it was given references to the HTTP client and, through the
    // stage, a pointer to the audio. The renderer goes while app_ is still alive.
    main_.reset();
    http_.reset();
    audio_.reset();
    // An interrupt, signal 2, gives 130, even when an output file failed as well.
    renderer_.reset();
    // A run cut short by a signal says so, as a process killed by it would (128 + the signal).
    if (int signal = quitSignal()) return 128 + signal;
    return ok ? 0 : 1;
}

} // namespace

// Help is looked at before version, so both together print only the help. Status 2 means the run
// couldn't start or was ended by an error caught here; 1 is left for failed output files.
int runGame(const Args& args) {
    if (args.help) {
        std::cout << usage();
        return 0;
    }
    if (args.version) {
        std::cout << "kelvora " << KV_VERSION << "\n";
        return 0;
    }
    try {
        Settings settings = args.configFile.empty() ? Settings() : Settings::load(args.configFile);
        std::vector<ScriptEvent> script;
        if (!args.inputFile.empty()) script = parseInputScript(readText(args.inputFile, "input", kScriptJsonBytes));
        // On the heap: in the browser runLoop gives up this function's stack and the session
        // goes on from the page's frames.
        auto session = std::make_unique<Session>(args, std::move(settings), std::move(script));
        return session->run();
    } catch (const ScriptError& error) {
        // Has its own handler so that the message can name the input file.
        std::fprintf(stderr, "kelvora: %s: %s\n", args.inputFile.c_str(), error.what());
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "kelvora: %s\n", error.what());
    }
    return 2;
}

} // namespace kv
