// Start-up as the player waits for it: a fresh process of the game, from exec to its exit after
// the first frame of the menu (frame 2; frame 1 shows the load screen while the menu is built),
// headless, with no stores yet, every repetition. Process start, library loading and the
// shutdown after that frame are all inside the figure, so it is an upper bound of exec to the
// first menu frame. The child's own processor time is reported beside it, and `yardstick` is
// fixed processor work (Yardstick.h) to read both against. KV_BINARY names another game binary.
#include "Yardstick.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::string gameBinary() {
    const char* chosen = std::getenv("KV_BINARY");
    return chosen && *chosen ? chosen : KV_GAME_BINARY;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

void ExecToFirstMenuFrame(benchmark::State& state) {
    const std::string binary = gameBinary();
    const auto dir = std::filesystem::temp_directory_path() / "kelvora-bench-startup";
    std::vector<std::string> words{binary, "--headless", "--frames", "2", "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Where there is no display, as the tests run it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    double cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir); // a first start: no stores yet
        const auto started = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError(("cannot start " + binary).c_str());
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not run to its first menu frame");
            break;
        }
        cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    std::filesystem::remove_all(dir);
    state.counters["child_cpu_ms"] = benchmark::Counter(1000 * cpu / static_cast<double>(state.iterations()));
}
BENCHMARK(ExecToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void yardstick(benchmark::State& state) { kv::bench::yardstickRounds(state); }
BENCHMARK(yardstick);

} // namespace
