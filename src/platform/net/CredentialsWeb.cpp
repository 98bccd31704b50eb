#include "platform/net/Credentials.h"

#include "platform/core/Log.h"
#include "platform/net/UserInfo.h"

namespace kv {

// The page has no libcurl to take the URL apart.
void hideCredentialsOf(const std::string& url) {
    UserInfo info = splitUserInfo(url);
    if (info.user.empty() && info.password.empty()) return;
    log::addSecret(info.password);
    log::addSecret(info.user + ":" + info.password);
    log::addSecret(base64(info.user + ":" + info.password));
}

} // namespace kv
