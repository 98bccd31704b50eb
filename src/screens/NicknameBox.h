#pragma once

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

// The menu's nickname box: a single-line text field of our own, drawn above the GPU display as
// the overlay that platforms put native text fields on. Its container is laid out in logical
// units around its own centre: a green stadium with the field's text, the placeholder and a caret.
// Typing adds printable ASCII only; nothing else can be typed into it.
class NicknameBox {
public:
    static constexpr std::string_view kPlaceholder = "Nickname";

    // Draws the box at `detail` texels per logical unit (the screen's pixels per unit, so that
    // it stays sharp) and shows the placeholder.
    void build(double detail);

    // What the box holds.
    const std::string& text() const { return text_; }
    // Replaces the text as a paste would; characters that cannot be typed are dropped.
    void setText(std::string_view text);
    // Typed text (UTF-8), taken only while focused.
    void type(std::string_view utf8);
    // Backspace deletes the last character; Return and Escape end the typing, as the
    // on-screen keyboard's done key does.
    void key(std::string_view name);
    // Cuts the text to its first n characters.
    void cut(size_t n);

    // nick_focus and nick_unfocus: the placeholder goes while typing and comes back when the
    // box is left empty. `focusChanged` tells the platform to start or stop text input.
    void focus();
    void unfocus();
    // True while the player types into the box.
    bool focused() const { return focused_; }
    std::function<void(bool on)> focusChanged = [](bool) {};

    // The field's own opacity: 0.5 while it shows the placeholder, else 1.
    double fieldAlpha() const { return field_ ? field_->alpha : 1; }
    // The caret blinks twice a second while focused.
    void blink(double now);

    int nick_w = 180; // the straight middle section, logical units
    int nick_h = 50;
    std::shared_ptr<Sprite> nick_input_mc; // the shape, then the field with its caret

private:
    void redrawText();

    double detail_ = 1;
    std::string text_;
    bool focused_ = false;
    double fieldWidth_ = 0, fieldHeight_ = 0, fieldX_ = 0, fieldY_ = 0;
    std::shared_ptr<Image> shape_, field_, caret_;
};

// True for the characters the box accepts: the blank up to the tilde.
inline bool typeable(char c) { return c >= ' ' && c <= '~'; }

} // namespace kv
