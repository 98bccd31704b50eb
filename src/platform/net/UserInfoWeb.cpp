#include "platform/net/UserInfo.h"

namespace kv {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a broken escape stays as it is.
std::string decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int high = 0, low = 0;
        if (text[i] == '%' && i + 2 < text.size() && (high = hexDigit(text[i + 1])) >= 0 && (low = hexDigit(text[i + 2])) >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

UserInfo splitUserInfo(const std::string& url) {
    UserInfo info{"", "", url, false};
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return info;
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t at = authority.rfind('@');
    if (at == std::string::npos) return info;
    std::string userInfo = authority.substr(0, at);
    size_t colon = userInfo.find(':');
    info.user = decoded(userInfo.substr(0, colon));
    if (colon != std::string::npos) info.password = decoded(userInfo.substr(colon + 1));
    info.url = url.substr(0, start) + url.substr(start + at + 1);
    info.present = true;
    return info;
}

} // namespace kv
