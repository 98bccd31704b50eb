/*
 * Cuts named rectangles out of one sheet picture, as an XML description lists them. A small
 * scanner picks out the tags by name, wherever they stand in the text, and Atlas::make turns them
 * into a sheet and a map of regions, both already multiplied by the scale, so that getTexture only
 * looks up and copies. embeddedAtlas opens the built-in atlas on first use and keeps one per
 * scale.
 */
#include "render/art/Atlas.h"

#include "platform/core/Log.h"
#include "platform/bitmap/RasterBundle.h"
#include "render/art/Assets.h"

#include <charconv>
#include <vector>

namespace kv {

namespace {

constexpr int kMissingSide = 64;

using Attributes = std::map<std::string, std::string, std::less<>>;

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The attributes of one tag ("<region name=\"a\" x='1'/>"); anything malformed ends the list.
Attributes attributes(std::string_view tag) {
    Attributes out;
    // A tag without white space, such as <atlas>, gives npos here, so the loop is skipped and the
    // list is empty.
    size_t i = tag.find_first_of(" \t\n\r");
    while (i < tag.size()) {
        while (i < tag.size() && space(tag[i])) ++i;
        const size_t nameStart = i;
        while (i < tag.size() && !space(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/') ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && space(tag[i])) ++i;
        // The closing '/' or '>' leaves an empty name, which is the usual way out of the loop.
        if (name.empty() || i >= tag.size() || tag[i] != '=') break;
        ++i;
        while (i < tag.size() && space(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) break;
        const char quote = tag[i++];
        const size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) break;
        out[std::string(name)] = std::string(tag.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

// Every tag of the element `name`, from its '<' to its '>'.
std::vector<std::string_view> tags(std::string_view xml, std::string_view name) {
    std::vector<std::string_view> out;
    // A char, not "<": with a literal here GCC 12 at -O3 warns (-Wrestrict) that the copy
    // inside operator+ may overlap itself. It cannot; it is that version's false positive.
    const std::string open = '<' + std::string(name);
    for (size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
        const size_t after = at + open.size();
        // The name must end here, or a search for "atlas" would also take a tag such as <atlases>.
        if (after >= xml.size() || !(space(xml[after]) || xml[after] == '>' || xml[after] == '/')) continue;
        const size_t close = xml.find('>', after);
        if (close == std::string_view::npos) break;
        out.push_back(xml.substr(at, close - at + 1));
    }
    return out;
}

// A whole number attribute; false when it is absent or not a number.
bool number(const Attributes& a, std::string_view key, int& out) {
    auto it = a.find(key);
    if (it == a.end()) return false;
    const std::string& text = it->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be used up: "12" passes, while "12px" and "" fail.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<Atlas> Atlas::make(const Bitmap& picture, std::string_view xml, int scale) {
    // At least 1, because the fallback size below divides by it.
    scale = std::max(scale, 1);
    const std::vector<std::string_view> head = tags(xml, "atlas");
    if (head.empty()) {
        log::line("art: the atlas description has no <atlas> element");
        return std::nullopt;
    }
    const Attributes sheetSize = attributes(head.front());
    int width = 0, height = 0;
    if (!number(sheetSize, "width", width) || !number(sheetSize, "height", height) || width <= 0 || height <= 0) {
        // Without a usable size the picture's own is taken in units. The division drops any
        // remainder: 100 texels at scale 3 give 33 units, so a sheet of 99.
        width = picture.width() / scale;
        height = picture.height() / scale;
    }
    width *= scale;
    height *= scale;

    Atlas atlas;
    atlas.scale_ = scale;
    if (width == picture.width() && height == picture.height()) {
        atlas.sheet_ = picture;
    } else {
        // The regions are measured on the declared size, so a picture of another size is stretched
        // to it. With width 512 at scale 2 the sheet is 1024 wide, and a picture 512 wide is drawn
        // at sx = 2.
        atlas.sheet_ = Bitmap(width, height);
        if (!picture.empty()) {
            const double sx = static_cast<double>(width) / picture.width();
            const double sy = static_cast<double>(height) / picture.height();
            atlas.sheet_.draw(picture, Matrix::scaling(sx, sy), {}, true);
        }
    }
    for (std::string_view tag : tags(xml, "region")) {
        const Attributes a = attributes(tag);
        IntRect r;
        auto name = a.find("name");
        if (name == a.end() || !number(a, "x", r.x) || !number(a, "y", r.y) || !number(a, "width", r.width) ||
            !number(a, "height", r.height) || r.width <= 0 || r.height <= 0) {
            log::line("art: atlas region skipped: " + std::string(tag));
            continue;
        }
        // At scale 3 a region at x 64, 64 wide, is stored at 192, 192 wide. When a name comes
        // twice, the later region replaces the earlier.
        atlas.regions_[name->second] = IntRect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    }
    return atlas;
}

Bitmap Atlas::getTexture(std::string_view name) const {
    auto it = regions_.find(name);
    if (it == regions_.end()) {
        log::line("art: the atlas has no region " + std::string(name));
        return Bitmap(kMissingSide * scale_, kMissingSide * scale_);
    }
    const IntRect& r = it->second;
    Bitmap copy(r.width, r.height);
    copy.copyPixels(sheet_, r, 0, 0);
    return copy;
}

namespace {
Atlas openAtlas(int scale) {
    const std::span<const uint8_t> xml = embeddedAsset("atlas.xml");
    const Bitmap picture = embeddedBitmap("atlas", scale);
    std::optional<Atlas> made;
    if (!picture.empty() && !xml.empty()) {
        made = Atlas::make(picture, std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()), scale);
    }
    if (!made) log::line("art: no atlas; body frames stay transparent");
    return made ? std::move(*made) : Atlas();
}

// Opened on first use, one per scale: a game draws at one scale and never pays for the others.
template <int Scale>
const Atlas& atlasAt() {
    // Body frames are drawn on several worker threads; the language has one of them initialise a
    // local static while the others wait, so the atlas is opened once per scale.
    static const Atlas atlas = openAtlas(Scale);
    return atlas;
}

} // namespace

const Atlas& embeddedAtlas(int scale) {
    // Raising the limit stops the build here until the switch has a case for the new scale, which
    // would otherwise fall to the atlas at 1.
    static_assert(kMostTexelsPerUnit == 3, "an atlas for every scale the build draws");
    switch (scale) {
    case 2: return atlasAt<2>();
    case 3: return atlasAt<3>();
    default: return atlasAt<1>();
    }
}

} // namespace kv
