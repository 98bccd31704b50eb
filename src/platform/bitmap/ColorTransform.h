#pragma once

namespace kv {

// Per-channel multiply then add, applied to straight (not premultiplied) colour values 0..255.
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    // A transform that scales only the alpha.
    static ColorTransform alpha(double multiplier) {
        ColorTransform t;
        t.alphaMultiplier = multiplier;
        return t;
    }
    // True when it changes nothing.
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // Only the alpha is scaled: the cheap case that needs no per-texel pass.
    bool isAlphaOnly() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
};

} // namespace kv
