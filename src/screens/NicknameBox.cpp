#include "screens/NicknameBox.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Graphics.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

constexpr uint32_t kBoxColour = 0x549C80;
constexpr double kGutter = 2; // the field's inner margin around its text
constexpr double kPlaceholderAlpha = 0.5;
// Tall and descending shapes, so that the field is high enough for any line typed into it.
constexpr std::string_view kSampleLine = "Ayj@|/\"_";

TextFormat fieldFormat(double detail) {
    TextFormat format;
    format.face = "Arial";
    format.size = 16 * detail;
    format.colour = 0xFFFFFF;
    return format;
}

std::shared_ptr<Texture> textureOf(const Bitmap& bm) {
    return Texture::fromPixels(bm.width(), bm.height(), bm.rgbaPremultiplied());
}

// A half circle of radius r around (cx, 0) as 101 points, from angle `from` through half a turn.
void halfCircle(Graphics& g, double cx, double r, double from) {
    for (int k = 0; k <= 100; ++k) {
        const double a = from + std::numbers::pi * k / 100;
        g.lineTo(cx + r * std::cos(a), r * std::sin(a));
    }
}

// The stadium around the origin, drawn into a bitmap with a one-texel margin; the image's pivot
// puts the stadium's centre on the container's origin.
std::shared_ptr<Image> drawShape(double w, double h, double detail) {
    Shape shape;
    Graphics& g = shape.graphics;
    const double r = h / 2;
    g.beginFill(kBoxColour);
    g.moveTo(-w / 2, -r);
    g.lineTo(w / 2, -r);
    halfCircle(g, w / 2, r, -std::numbers::pi / 2);
    g.lineTo(-w / 2, r);
    halfCircle(g, -w / 2, r, std::numbers::pi / 2);
    g.endFill();

    const double halfW = std::ceil((w / 2 + r) * detail) + 1, halfH = std::ceil(r * detail) + 1;
    Bitmap bm(static_cast<int>(2 * halfW), static_cast<int>(2 * halfH));
    Matrix m = Matrix::scaling(detail, detail);
    m.translate(halfW, halfH);
    bm.draw(shape, m);
    auto image = std::make_shared<Image>(TextureRegion(textureOf(bm)));
    image->pivotX = halfW;
    image->pivotY = halfH;
    image->scaleX = image->scaleY = 1 / detail;
    return image;
}

} // namespace

void NicknameBox::build(double detail) {
    detail_ = std::clamp(detail, 1.0, 4.0);
    nick_input_mc = std::make_shared<Sprite>();
    shape_ = drawShape(nick_w, nick_h, detail_);
    nick_input_mc->addChild(shape_);

    TextField sample(fieldFormat(1));
    sample.setText(kSampleLine);
    const double t = sample.textHeight();
    fieldWidth_ = nick_w + 12;
    fieldX_ = -fieldWidth_ / 2;
    fieldHeight_ = t + 10;
    fieldY_ = -t / 2 - 2;

    field_ = std::make_shared<Image>();
    field_->x = fieldX_;
    field_->y = fieldY_;
    field_->scaleX = field_->scaleY = 1 / detail_;
    nick_input_mc->addChild(field_);

    caret_ = std::make_shared<Image>(TextureRegion(Texture::fromPixels(1, 1, {255, 255, 255, 255})));
    caret_->scaleY = std::max(1.0, t);
    caret_->y = fieldY_ + kGutter;
    caret_->visible = false;
    nick_input_mc->addChild(caret_);

    text_ = kPlaceholder;
    field_->alpha = kPlaceholderAlpha;
    redrawText();
}

void NicknameBox::setText(std::string_view text) {
    text_.clear();
    for (char c : text)
        if (typeable(c)) text_ += c;
    redrawText();
}

void NicknameBox::type(std::string_view utf8) {
    if (!focused_) return;
    const size_t before = text_.size();
    // Bytes of characters beyond ASCII are all above the tilde, so whole characters drop out.
    for (char c : utf8)
        if (typeable(c)) text_ += c;
    if (text_.size() != before) redrawText();
}

void NicknameBox::key(std::string_view name) {
    if (!focused_) return;
    if (name == "Backspace" && !text_.empty()) {
        text_.pop_back();
        redrawText();
    } else if (name == "Return" || name == "Keypad Enter" || name == "Escape") {
        unfocus();
    }
}

void NicknameBox::cut(size_t n) {
    if (text_.size() <= n) return;
    text_.resize(n);
    redrawText();
}

void NicknameBox::focus() {
    if (focused_) return;
    focused_ = true;
    if (text_ == kPlaceholder) {
        text_.clear();
        if (field_) field_->alpha = 1;
        redrawText();
    }
    focusChanged(true);
}

void NicknameBox::unfocus() {
    if (!focused_) return;
    focused_ = false;
    if (caret_) caret_->visible = false;
    if (text_.empty()) {
        text_ = kPlaceholder;
        if (field_) field_->alpha = kPlaceholderAlpha;
        redrawText();
    }
    focusChanged(false);
}

void NicknameBox::blink(double now) {
    if (caret_) caret_->visible = focused_ && std::fmod(now, 1000) < 500;
}

// The text is drawn into a bitmap the size of the field; a line wider than the field scrolls so
// that its end, where the caret is, stays in view.
void NicknameBox::redrawText() {
    if (!field_) return;
    TextField line(fieldFormat(detail_));
    line.setText(text_);
    const double width = line.textWidth() / detail_;
    const double scroll = std::max(0.0, width - (fieldWidth_ - 2 * kGutter));
    if (caret_) caret_->x = fieldX_ + kGutter + width - scroll;
    if (text_.empty() || !line.hasFont()) {
        field_->setTexture(TextureRegion());
        return;
    }
    Bitmap bm(static_cast<int>(std::ceil(fieldWidth_ * detail_)), static_cast<int>(std::ceil(fieldHeight_ * detail_)));
    line.drawAt(bm, (kGutter - scroll) * detail_, kGutter * detail_);
    field_->setTexture(TextureRegion(textureOf(bm)));
}

} // namespace kv
