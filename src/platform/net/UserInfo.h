#pragma once

#include <string>

namespace kv {

// The user and password a URL carries before its host ("https://user:pass@host/"), decoded, and
// the URL without them. A page's requests may not carry them in the URL: they go as a header.
struct UserInfo {
    std::string user;
    std::string password;
    std::string url; // the URL with the user and password taken out
    bool present = false;
};

UserInfo splitUserInfo(const std::string& url);

} // namespace kv
