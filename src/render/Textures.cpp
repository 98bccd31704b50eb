#include "render/Textures.h"

#include "platform/bitmap/ClipPlacement.h"
#include "platform/bitmap/Graphics.h"
#include "platform/core/Log.h"
#include "platform/core/Workers.h"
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
    const std::vector<uint8_t> rgba = texture.currentPixels();
    auto words = bitmap.premultiplied();
    if (rgba.size() != words.size() * 4) return bitmap;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        words[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    return bitmap;
}

} // namespace

TextureRegion insetRegion(const std::shared_ptr<Texture>& sheet, const IntRect& r, int inset, int scale) {
    const int texels = inset * scale;
    return TextureRegion(sheet, r.x + texels, r.y + texels, r.width - 2 * texels, r.height - 2 * texels, scale);
}

void Textures::startTextures() { textures.clear(); }

// A sheet's texels are made only when it is packed, at the size it needs (finishSheet).
void Textures::checkSheetExistence(int n) {
    if (n > kLastSheet) {
        log::line("uh oh. why is txs " + std::to_string(n) + "?");
        return;
    }
    texture_sheets = std::max(texture_sheets, n + 1);
}

TextureRecord Textures::prepareTexture(Bitmap bitmap, int sheet) {
    auto record = std::make_shared<PreparedTexture>();
    record->bm = std::make_unique<Bitmap>(std::move(bitmap));
    record->sheet = sheet;
    record->scale = artScale;
    checkSheetExistence(sheet);
    textures.push_back(record);
    return record;
}

TextureRecord Textures::prepareTextureFromClip(const Shape& clip, double scale, int sheet) {
    const ClipPlacement p = placeClip(shapeBounds(clip), scale * artScale);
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
    const int sheets = texture_sheets;
    sprite_textures.resize(static_cast<size_t>(sheets));
    // The sheets share no record: each is packed and converted on a thread of its own.
    std::vector<std::future<void>> others;
    for (int s = 1; s < sheets; ++s) others.push_back(runAside([this, s] { finishSheet(s); }));
    if (sheets > 0) finishSheet(0);
    for (std::future<void>& f : others) f.get();
}

namespace {
// The smallest power of two that holds n texels, at most a whole sheet of `whole` texels.
int fittedSide(int n, int whole) {
    int side = 1;
    while (side < n && side < whole) side *= 2;
    return side;
}

struct Bin {
    int width, height;
};

// Power-of-two bins up to a whole sheet of `whole` texels a side, the smallest area first and of
// two bins of one area the squarer; the whole sheet comes last.
std::vector<Bin> binsBySize(int whole) {
    std::vector<Bin> all;
    for (int w = 1; w <= whole; w *= 2)
        for (int h = 1; h <= whole; h *= 2) all.push_back({w, h});
    auto area = [](Bin b) { return static_cast<long long>(b.width) * b.height; };
    auto skew = [](Bin b) { return std::max(b.width, b.height) / std::min(b.width, b.height); };
    std::stable_sort(all.begin(), all.end(), [&](Bin a, Bin b) {
        return area(a) != area(b) ? area(a) < area(b) : skew(a) < skew(b);
    });
    return all;
}

// Packs the bitmaps into the smallest bin that takes them all. The packer fills the leftmost
// free area first and so stacks a few pictures into a tall column of a whole sheet, most of it
// empty; in a bin of the right size they lie side by side. When not even a whole sheet takes
// them all, the packing of the whole sheet stands (it drops what does not fit).
void packIntoSmallestBin(RectanglePacker& packer, const std::vector<PreparedTexture*>& list, int whole) {
    long long area = 0;
    int widest = 0, highest = 0;
    for (const PreparedTexture* record : list) {
        area += static_cast<long long>(record->bm->width()) * record->bm->height();
        widest = std::max(widest, record->bm->width());
        highest = std::max(highest, record->bm->height());
    }
    for (const Bin& bin : binsBySize(whole)) {
        const bool last = bin.width == whole && bin.height == whole;
        if (!last && (static_cast<long long>(bin.width) * bin.height < area || bin.width < widest || bin.height < highest))
            continue;
        packer.reset(bin.width, bin.height, Textures::kPadding);
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            const Bitmap& bm = *list[static_cast<size_t>(i)]->bm;
            packer.insertRectangle(bm.width(), bm.height(), i);
        }
        if (packer.packRectangles(true) == static_cast<int>(list.size()) || last) return;
    }
}
} // namespace

// The sheet's pictures are collected newest first and inserted from the end of that list; with
// the stable sort, a given set of pictures always comes out in the same layout. They are copied
// straight into the texels the texture is made from: a sheet bitmap beside them would double
// the start-up's peak memory.
Textures::Packed Textures::packSheet(int s) {
    Packed packed;
    std::vector<PreparedTexture*>& list = packed.list;
    for (auto it = textures.rbegin(); it != textures.rend(); ++it) {
        if ((*it)->sheet == s && (*it)->bm) list.push_back(it->get());
    }
    const int whole = sheetSide();
    RectanglePacker packer(whole, whole, kPadding);
    packIntoSmallestBin(packer, list, whole);

    packed.width = fittedSide(packer.packedWidth(), whole);
    packed.height = fittedSide(packer.packedHeight(), whole);
    const size_t rowBytes = static_cast<size_t>(packed.width) * 4;
    packed.rgba.assign(rowBytes * static_cast<size_t>(packed.height), 0);
    packed.placed.assign(list.size(), false);
    IntegerRectangle rect;
    for (int k = 0; k < packer.rectangleCount(); ++k) {
        packer.getRectangle(k, rect);
        PreparedTexture& record = *list[static_cast<size_t>(rect.id)];
        record.r = IntRect{rect.x, rect.y, rect.width, rect.height};
        const std::vector<uint8_t> picture = record.bm->rgbaPremultiplied();
        const size_t pictureRow = static_cast<size_t>(rect.width) * 4;
        for (int y = 0; y < rect.height; ++y)
            std::copy_n(&picture[pictureRow * static_cast<size_t>(y)], pictureRow,
                        &packed.rgba[rowBytes * static_cast<size_t>(rect.y + y) + static_cast<size_t>(rect.x) * 4]);
        record.bm.reset();
        packed.placed[static_cast<size_t>(rect.id)] = true;
    }
    return packed;
}

std::vector<uint8_t> Textures::packedSheetPixels(int s) {
    awaitDrawings();
    if (s < 0 || s >= texture_sheets) return {};
    return packSheet(s).rgba;
}

void Textures::finishSheet(int s) {
    if (sprite_textures[static_cast<size_t>(s)]) {
        // A packed sheet has no room bookkeeping left; a late picture would overlap others.
        const bool late = std::any_of(textures.begin(), textures.end(),
                                      [s](const TextureRecord& r) { return r->sheet == s && r->bm; });
        if (late) log::line("textures prepared after packing sheet " + std::to_string(s) + " are not shown");
        return;
    }
    Packed packed = packSheet(s);
    auto texture = Texture::fromPixels(packed.width, packed.height, std::move(packed.rgba), true);
    if (sheetSource) texture->setSource([source = sheetSource, s] { return source(s); });
    sprite_textures[static_cast<size_t>(s)] = texture;
    for (size_t i = 0; i < packed.list.size(); ++i) {
        PreparedTexture& record = *packed.list[i];
        if (!packed.placed[i]) {
            log::line("texture " + std::to_string(record.bm->width()) + "x" + std::to_string(record.bm->height()) +
                      " does not fit into sheet " + std::to_string(s));
            record.bm.reset();
            continue;
        }
        record.texture = insetRegion(texture, record.r, record.inset.value_or(0), record.scale);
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
    for (size_t s = 0; s < sprite_textures.size(); ++s) {
        if (!sprite_textures[s]) continue;
        ok = bitmapOf(*sprite_textures[s]).savePng(dir / ("sheet" + std::to_string(s) + ".png")) && ok;
    }
    return ok;
}

} // namespace kv
