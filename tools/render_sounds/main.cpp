// render_sounds [DIR]: writes Click.wav, Boost.wav, Eat.wav and MenuS.wav into DIR (default ".").
#include "sound/RenderSounds.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: render_sounds [DIR]\n");
        return 2;
    }
    try {
        for (const auto& path : kv::renderSounds(argc == 2 ? argv[1] : "."))
            std::printf("%s\n", path.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
