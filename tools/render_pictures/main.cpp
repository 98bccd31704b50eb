// render_pictures ASSETS LIST OUT: draws every picture that LIST names (ASSETS/NAME.svg, at the
// scale the list gives it, at one texel a unit and at each larger art scale) and writes them as one
// raster bundle to OUT. Run by the build, so that the game starts without drawing vector
// pictures, on a small screen and on a sharp one alike.
// render_pictures --icon SVG SIZE OUT: draws one picture centred in a SIZE x SIZE square and
// writes it as PNG to OUT: the application icons that the install puts beside the desktop entry.
#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/RasterBundle.h"
#include "platform/svg/SvgPicture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    double scale = 1;
    bool clip = false;
};

// Lines of "NAME SCALE [clip]"; blank lines and lines starting with # are skipped.
std::vector<Entry> readList(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<Entry> entries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        Entry e;
        std::string kind, rest;
        if (!(words >> e.name) || e.name.front() == '#') continue;
        const bool ok = static_cast<bool>(words >> e.scale) && e.scale > 0;
        words >> kind >> rest;
        if (!ok || (!kind.empty() && kind != "clip") || !rest.empty())
            throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": expected NAME SCALE [clip]");
        e.clip = kind == "clip";
        entries.push_back(e);
    }
    return entries;
}

// Icon themes go up to 512 pixels; the bound keeps a mistyped size from asking for gigabytes.
constexpr int kMaxIconSide = 1024;

int parseIconSide(const std::string& text) {
    size_t used = 0;
    int side = 0;
    try {
        side = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || side < 1 || side > kMaxIconSide)
        throw std::runtime_error("icon size must be a whole number from 1 to " + std::to_string(kMaxIconSide) + ": " + text);
    return side;
}

void drawIcon(const fs::path& svg, int side, const fs::path& out) {
    const std::optional<kv::SvgPicture> picture = kv::SvgPicture::load(svg);
    if (!picture || picture->width() <= 0 || picture->height() <= 0)
        throw std::runtime_error("cannot draw " + svg.string());
    const double scale = side / std::max(picture->width(), picture->height());
    kv::Matrix m = kv::Matrix::scaling(scale, scale);
    m.translate((side - picture->width() * scale) / 2, (side - picture->height() * scale) / 2);
    kv::Bitmap icon(side, side);
    picture->renderInto(icon, m);
    const fs::path temporary = out.string() + ".tmp";
    if (!icon.savePng(temporary)) throw std::runtime_error("cannot write " + temporary.string());
    fs::rename(temporary, out);
}

// `picture` on a w x h bitmap, from its top-left corner: cut or padded with clear texels at its
// right and bottom edges.
kv::Bitmap fitted(const kv::Bitmap& picture, int w, int h) {
    kv::Bitmap out(w, h);
    out.copyPixels(picture, kv::IntRect{0, 0, std::min(w, picture.width()), std::min(h, picture.height())}, 0, 0);
    return out;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, path);
}

} // namespace

int main(int argc, char** argv) {
    const bool icon = argc == 5 && std::string(argv[1]) == "--icon";
    if (argc != 4 && !icon) {
        std::fprintf(stderr, "usage: render_pictures ASSETS LIST OUT\n"
                             "       render_pictures --icon SVG SIZE OUT\n");
        return 2;
    }
    try {
        if (icon) {
            drawIcon(argv[2], parseIconSide(argv[3]), argv[4]);
            return 0;
        }
        const fs::path assets = argv[1];
        std::vector<uint8_t> bundle;
        for (const Entry& e : readList(argv[2])) {
            const std::optional<kv::SvgPicture> picture = kv::SvgPicture::load(assets / (e.name + ".svg"));
            if (!picture) throw std::runtime_error("cannot draw " + e.name + ".svg");
            auto draw = [&](double scale) { return e.clip ? picture->renderClip(scale) : picture->render(scale); };
            const kv::Bitmap one = draw(e.scale);
            kv::addToBundle(bundle, e.name, one);
            for (int s = 2; s <= kv::kMostTexelsPerUnit; ++s) {
                // Exactly s times the texels a side, so that the picture keeps its size in units:
                // the larger drawing rounds its bounds on its own and may differ by a texel of margin.
                kv::addToBundle(bundle, kv::scaledName(e.name, s), fitted(draw(s * e.scale), s * one.width(), s * one.height()));
            }
        }
        if (bundle.empty()) throw std::runtime_error(std::string(argv[2]) + " names no pictures");
        writeFile(argv[3], bundle);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
