#pragma once

#include <string>
#include <string_view>

namespace kv {

// The family and weight a face name of the art asks for.
struct FontRequest {
    std::string family;
    bool bold = false;
};

// Letters compared without case, as font names are.
bool sameFontName(std::string_view a, std::string_view b);

// The art names commercial faces; free fonts stand in for them. A trailing " Bold" asks for the
// bold weight.
FontRequest fontRequest(std::string_view face, bool bold);

} // namespace kv
