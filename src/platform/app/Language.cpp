#include "platform/app/Language.h"

#include <cctype>

namespace kv {

std::string languageOfLocale(std::string_view locale) {
    std::string language;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // ISO 639 codes have two or three letters; "c" and "posix" are the portable default locale.
    if (language.size() < 2 || language.size() > 3 || language == "posix") return "en";
    return language;
}

} // namespace kv
