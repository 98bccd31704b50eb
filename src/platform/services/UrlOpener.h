#pragma once

#include <string>
#include <string_view>

namespace kv {

// True for the addresses the game may hand to the system: http and https pages with a host,
// and market: store pages. URLs can come from a downloaded configuration, so anything else
// (file:, javascript:, custom schemes, control characters or spaces) is refused.
bool isOpenableUrl(std::string_view url);

// Opens a web or store page outside the game.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the URL is refused (logged) or could not be handed on.
    bool open(const std::string& url);

protected:
    // Only ever called with an openable URL.
    virtual bool launch(const std::string& url) = 0;
};

} // namespace kv
