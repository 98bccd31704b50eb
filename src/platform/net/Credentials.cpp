/*
 * Takes the user and password out of a URL with libcurl's parser and registers them with the log
 * as secrets; a URL the parser rejects registers nothing.
 */
#include "platform/net/Credentials.h"

#include "platform/core/Log.h"

#include <curl/curl.h>

namespace kv {

namespace {

// One decoded part of a URL, or "" when it has none.
std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    // An absent part makes curl_url_get fail, so absent and empty look alike to the caller.
    // Decoding turns "p%40ss" into "p@ss".
    if (curl_url_get(url, which, &text, CURLU_URLDECODE) != CURLUE_OK || !text) return "";
    std::string value(text);
    curl_free(text);
    return value;
}

} // namespace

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
