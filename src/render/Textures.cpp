#include "render/Textures.h"

#include "platform/bitmap/ClipPlacement.h"
#include "platform/bitmap/Graphics.h"
#include "platform/core/Log.h"
#include "render/RectanglePacker.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

namespace kv {

namespace {

// Grows a box around points; starts empty.
struct BoxBuilder {
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1;
    double x2 = -x1, y2 = -x1;

    void add(Point p, double margin) {
        x1 = std::min(x1, p.x - margin);
        y1 = std::min(y1, p.y - margin);
        x2 = std::max(x2, p.x + margin);
        y2 = std::max(y2, p.y + margin);
    }
    bool empty() const { return x1 > x2; }
    Rect rect() const { return empty() ? Rect{} : Rect{x1, y1, x2 - x1, y2 - y1}; }
};

void addPath(BoxBuilder& box, const std::vector<PathSegment>& path, double margin) {
    for (const PathSegment& s : path) {
        switch (s.kind) {
        case PathSegment::Kind::Move:
        case PathSegment::Kind::Line:
            box.add(s.p1, margin);
            break;
        case PathSegment::Kind::Cubic:
            // The control points enclose the curve: a box that may be a little larger, never smaller.
            box.add(s.p1, margin);
            box.add(s.p2, margin);
            box.add(s.p3, margin);
            break;
        case PathSegment::Kind::Close:
            break;
        }
    }
}

// What a recorded shape paints: its fills and its lines with half their thickness around them.
Rect shapeBounds(const Shape& shape) {
    BoxBuilder box;
    for (const Graphics::Layer& layer : shape.graphics.layers()) {
        if (layer.fill) addPath(box, layer.fillPath, 0);
        for (const Graphics::Stroke& stroke : layer.strokes) {
            addPath(box, stroke.path, std::max(0.5, stroke.style.thickness / 2));
        }
    }
    return box.rect();
}

// The texels of a texture (premultiplied R, G, B, A bytes) as a bitmap again.
Bitmap bitmapOf(const Texture& texture) {
    Bitmap bitmap(texture.width(), texture.height());
    const std::vector<uint8_t>& rgba = texture.pixels();
    auto words = bitmap.premultiplied();
    if (rgba.size() != words.size() * 4) return bitmap;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        words[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    return bitmap;
}

} // namespace

TextureRegion insetRegion(const std::shared_ptr<Texture>& sheet, const IntRect& r, int inset) {
    return TextureRegion(sheet, r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset);
}

void Textures::startTextures() { textures.clear(); }

void Textures::checkSheetExistence(int n) {
    if (n > kLastSheet) {
        log::line("uh oh. why is txs " + std::to_string(n) + "?");
        return;
    }
    while (static_cast<int>(texture_sheets.size()) <= n) texture_sheets.emplace_back(kSheetSize, kSheetSize);
}

TextureRecord Textures::prepareTexture(Bitmap bitmap, int sheet) {
    auto record = std::make_shared<PreparedTexture>();
    record->bm = std::make_unique<Bitmap>(std::move(bitmap));
    record->sheet = sheet;
    checkSheetExistence(sheet);
    textures.push_back(record);
    return record;
}

TextureRecord Textures::prepareTextureFromClip(const Shape& clip, double scale, int sheet) {
    const ClipPlacement p = placeClip(shapeBounds(clip), scale);
    Bitmap bitmap(p.width, p.height);
    bitmap.draw(clip, p.m);
    return prepareTexture(std::move(bitmap), sheet);
}

TextureRecord Textures::prepareTexture(std::future<Bitmap> drawing, int sheet) {
    TextureRecord record = prepareTexture(Bitmap(), sheet);
    record->drawing = std::move(drawing);
    return record;
}

void Textures::awaitDrawings() {
    std::exception_ptr failure;
    for (const TextureRecord& record : textures) {
        if (!record->drawing.valid()) continue;
        try {
            *record->bm = record->drawing.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void Textures::finishTextures() {
    awaitDrawings();
    const int sheets = static_cast<int>(texture_sheets.size());
    sprite_textures.resize(static_cast<size_t>(sheets));
    // The sheets share no record: each is packed and converted on a thread of its own.
    std::vector<std::future<void>> others;
    for (int s = 1; s < sheets; ++s) others.push_back(std::async(std::launch::async, [this, s] { finishSheet(s); }));
    if (sheets > 0) finishSheet(0);
    for (std::future<void>& f : others) f.get();
}

// The sheet's pictures are collected newest first and inserted from the end of that list; with
// the stable sort, a given set of pictures always comes out in the same layout.
void Textures::finishSheet(int s) {
    std::vector<PreparedTexture*> list;
    for (auto it = textures.rbegin(); it != textures.rend(); ++it) {
        if ((*it)->sheet == s && (*it)->bm) list.push_back(it->get());
    }
    if (sprite_textures[static_cast<size_t>(s)]) {
        // A packed sheet has no room bookkeeping left; a late picture would overlap others.
        if (!list.empty()) log::line("textures prepared after packing sheet " + std::to_string(s) + " are not shown");
        return;
    }

    RectanglePacker packer(kSheetSize, kSheetSize, kPadding);
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const Bitmap& bm = *list[static_cast<size_t>(i)]->bm;
        packer.insertRectangle(bm.width(), bm.height(), i);
    }
    packer.packRectangles(true);

    Bitmap& sheet = texture_sheets[static_cast<size_t>(s)];
    std::vector<bool> placed(list.size(), false);
    IntegerRectangle rect;
    for (int k = 0; k < packer.rectangleCount(); ++k) {
        packer.getRectangle(k, rect);
        PreparedTexture& record = *list[static_cast<size_t>(rect.id)];
        record.r = IntRect{rect.x, rect.y, rect.width, rect.height};
        // The sheet is transparent where nothing is placed, so copying is drawing over it.
        sheet.copyPixels(*record.bm, IntRect{0, 0, rect.width, rect.height}, rect.x, rect.y);
        record.bm.reset();
        placed[static_cast<size_t>(rect.id)] = true;
    }

    auto texture = Texture::fromPixels(kSheetSize, kSheetSize, sheet.rgbaPremultiplied(), true);
    sprite_textures[static_cast<size_t>(s)] = texture;
    // The texture keeps its own copy of the texels (for a lost GPU context); a second 16 MB copy
    // per sheet would only sit in memory.
    sheet = Bitmap();
    for (size_t i = 0; i < list.size(); ++i) {
        PreparedTexture& record = *list[i];
        if (!placed[i]) {
            log::line("texture " + std::to_string(record.bm->width()) + "x" + std::to_string(record.bm->height()) +
                      " does not fit into sheet " + std::to_string(s));
            record.bm.reset();
            continue;
        }
        record.texture = insetRegion(texture, record.r, record.inset.value_or(0));
    }
}

bool Textures::saveSheets(const std::filesystem::path& dir) const {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log::line("cannot make the folder " + dir.string() + ": " + error.message());
        return false;
    }
    bool ok = true;
    for (size_t s = 0; s < texture_sheets.size(); ++s) {
        const auto path = dir / ("sheet" + std::to_string(s) + ".png");
        const bool packed = s < sprite_textures.size() && sprite_textures[s];
        ok = (packed ? bitmapOf(*sprite_textures[s]) : texture_sheets[s]).savePng(path) && ok;
    }
    return ok;
}

} // namespace kv
