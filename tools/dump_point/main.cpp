// dump_point DUMP.json PATH: prints the centre "X Y" of the rectangle at PATH (keys joined by
// dots, e.g. buttons.skinbtn or layout.hud.boost_ii) in a game dump, for scripts that tap it.
#include "platform/core/Json.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A dump holds a few hundred kilobytes; anything far larger is not one.
constexpr size_t kMaxDumpBytes = 64 << 20;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dump_point DUMP.json PATH\n");
        return 2;
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(argv[1], error);
    if (error || bytes > kMaxDumpBytes) {
        std::fprintf(stderr, "dump_point: %s is not a readable dump of at most 64 MiB\n", argv[1]);
        return 1;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string why;
    std::optional<nlohmann::json> dump = kv::parseJson(text.str(), kMaxDumpBytes, &why);
    if (!file || !dump) {
        std::fprintf(stderr, "dump_point: cannot read %s %s\n", argv[1], why.c_str());
        return 1;
    }
    const nlohmann::json* node = &*dump;
    std::istringstream path(argv[2]);
    for (std::string key; std::getline(path, key, '.');) {
        if (!node->is_object() || !node->contains(key)) {
            std::fprintf(stderr, "dump_point: no %s in %s\n", argv[2], argv[1]);
            return 1;
        }
        node = &(*node)[key];
    }
    for (const char* side : {"x", "y", "width", "height"})
        if (!node->is_object() || !node->contains(side) || !(*node)[side].is_number()) {
            std::fprintf(stderr, "dump_point: %s is not a rectangle\n", argv[2]);
            return 1;
        }
    const double x = (*node)["x"].get<double>() + (*node)["width"].get<double>() / 2;
    const double y = (*node)["y"].get<double>() + (*node)["height"].get<double>() / 2;
    std::printf("%.0f %.0f\n", x, y);
    return 0;
}
