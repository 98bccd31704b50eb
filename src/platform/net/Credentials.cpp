#include "platform/net/Credentials.h"

#include "platform/core/Log.h"

#include <curl/curl.h>

#include <cstdint>

namespace kv {

namespace {

// One decoded part of a URL, or "" when it has none.
std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, CURLU_URLDECODE) != CURLUE_OK || !text) return "";
    std::string value(text);
    curl_free(text);
    return value;
}

} // namespace

std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t left = bytes.size() - i;
        uint32_t group = uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (left > 1) group |= uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += left > 1 ? kDigits[group >> 6 & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

void hideCredentialsOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        std::string user = part(parsed, CURLUPART_USER), password = part(parsed, CURLUPART_PASSWORD);
        if (!user.empty() || !password.empty()) {
            log::addSecret(password);
            log::addSecret(user + ":" + password);
            log::addSecret(base64(user + ":" + password));
        }
    }
    curl_url_cleanup(parsed);
}

} // namespace kv
