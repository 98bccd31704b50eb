#include "screens/Buttons.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Graphics.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

constexpr int kLabelPad = 2;
constexpr int kShadowMargin = 20;

struct Label {
    std::shared_ptr<Texture> texture;
    double w = 0, h = 0; // shown size
};

// The label is laid twelve times over itself, as all bitmap text of the game is, so that its
// anti-aliased edges come out nearly opaque and the letters bold.
Label drawLabel(const std::string& text, const TextButtonStyle& style, double detail) {
    TextFormat format;
    format.face = "Arial";
    format.size = style.text_size * detail;
    format.colour = style.text_colour;
    TextField field(format);
    field.setText(text);
    Label label;
    label.w = field.textWidth() / detail;
    label.h = field.textHeight() / detail;
    if (field.textWidth() <= 0) return label;
    Bitmap bm(static_cast<int>(std::ceil(field.textWidth())) + 2 * kLabelPad,
              static_cast<int>(std::ceil(field.textHeight())) + 2 * kLabelPad);
    for (int n = 0; n < 12; ++n) field.drawAt(bm, kLabelPad, kLabelPad);
    label.texture = Texture::fromPixels(bm.width(), bm.height(), bm.rgbaPremultiplied());
    return label;
}

// A rounded rectangle whose corners are quarter circles of radius j, 33 points each.
void pillPath(Graphics& g, double w, double h, double j) {
    struct Corner {
        double cx, cy, from;
    };
    const double q = std::numbers::pi / 2;
    const Corner corners[] = {{w - j, j, -q}, {w - j, h - j, 0}, {j, h - j, q}, {j, j, 2 * q}};
    bool first = true;
    for (const Corner& c : corners) {
        for (int k = 0; k <= 32; ++k) {
            const double a = c.from + q * k / 32;
            const double x = c.cx + j * std::cos(a), y = c.cy + j * std::sin(a);
            if (first)
                g.moveTo(x, y);
            else
                g.lineTo(x, y);
            first = false;
        }
    }
}

// The pill with its soft shadow below, in a bitmap with room for the shadow on every side. Its
// measures are those of a pill shown at half its size; `k` times them are its texels.
std::shared_ptr<Bitmap> drawPill(double tw, const TextButtonStyle& style, double k) {
    const double cbw = 3 * tw;
    const double cbh = 2 * style.height;
    const double j = std::floor(cbh / 2) - 2;
    const double margin = kShadowMargin * k;
    auto bm = std::make_shared<Bitmap>(static_cast<int>(std::ceil(cbw * k + 2 * margin)),
                                       static_cast<int>(std::ceil(cbh * k + 2 * margin)));
    Shape shape;
    Matrix box;
    box.createGradientBox(cbw, cbh + 2 * kShadowMargin, std::numbers::pi / 2, 0, 0);
    shape.graphics.beginGradientFill(GradientType::Linear, {style.top_colour, style.bottom_colour}, {1, 1},
                                     {0, 255}, box);
    pillPath(shape.graphics, cbw, cbh, j);
    shape.graphics.endFill();
    Matrix at = Matrix::scaling(k, k);
    at.translate(margin, margin);
    bm->draw(shape, at);
    bm->applyFilter(DropShadowFilter{4 * k, 90, 0x000000, 0.5, 16 * k, 16 * k, 1, 3});
    return bm;
}

} // namespace

void Buttons::makeTextBtn(const std::shared_ptr<Button>& btn, const std::shared_ptr<Sprite>& layer,
                        const std::string& text, const TextButtonStyle& style) {
    // Labels are drawn with at least twice the texels a unit, and with the art's where it has
    // more, so that they stay sharp on screens with more pixels than units.
    const double detail = std::max(2, label_detail);
    const Label label = drawLabel(text, style, detail);
    btn->text_qb = std::make_shared<QuadBatch>();
    if (label.texture) {
        Image labelImage{TextureRegion(label.texture)};
        labelImage.scaleX = labelImage.scaleY = 1 / detail;
        labelImage.x = -label.w / 2 - kLabelPad / detail;
        labelImage.y = -kLabelPad / detail;
        btn->text_qb->addImage(labelImage);
    }

    const double tw = std::ceil(label.w + style.side_margin);
    // The pill's own measures are for two texels a unit.
    const double k = detail / 2;
    btn->bm = drawPill(tw, style, k);
    btn->txr = Texture::fromPixels(btn->bm->width(), btn->bm->height(), btn->bm->rgbaPremultiplied());
    btn->up1 = std::make_shared<Image>(TextureRegion(btn->txr));
    btn->up1->pivotX = btn->bm->width() / 2.0;
    btn->up1->pivotY = btn->bm->height() / 2.0;
    btn->up1->scaleX = btn->up1->scaleY = 0.5 / k;

    auto ii = std::make_shared<Sprite>();
    ii->addChild(btn->up1);
    btn->ii = ii;
    btn->colorable = std::vector<std::shared_ptr<Image>>{btn->up1};

    btn->holder = std::make_shared<Sprite>();
    btn->holder->addChild(ii);
    btn->holder->addChild(btn->text_qb);
    btn->text_qb->y = -label.h / 2 + style.label_offset;

    if (layer) layer->addChild(btn->holder);
    btn->layer = layer;
    makeBtn(btn);
}

} // namespace kv
