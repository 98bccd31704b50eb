/*
 * Decides which addresses may leave the game: open checks each one with isOpenableUrl, logs a
 * refused one in printable form, and passes the others unchanged to the derived class's launch.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>

namespace kv {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char above 0x7f may be,
               // hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The URL as it may appear in a log line: a refused URL must not be able to forge lines.
std::string printable(std::string_view url) {
    std::string text(url.substr(0, 300));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

} // namespace

bool isOpenableUrl(std::string_view url) {
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    if (!clean) return false;
    for (std::string_view web : {"http://", "https://"}) {
        if (!startsWithNoCase(url, web)) continue;
        std::string_view rest = url.substr(web.size());
        size_t hostEnd = rest.find_first_of("/?#");
        std::string_view host = rest.substr(0, hostEnd);
        return !host.empty() && host.front() != '@' && host.front() != ':';
    }
    // "market:" is 7 characters long, so the bare scheme is refused.
    return startsWithNoCase(url, "market:") && url.size() > 7;
}

bool UrlOpener::open(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log::line("refusing to open URL \"" + printable(url) + "\": only http, https and market addresses are opened");
        return false;
    }
    return launch(url);
}

} // namespace kv
