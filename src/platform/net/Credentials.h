#pragma once

#include <string>
#include <string_view>

namespace kv {

// Standard base64 with padding, as HTTP Basic authorisation carries "user:password".
std::string base64(std::string_view bytes);

// The user and password of a URL travel to the server (as Basic authorisation), and a failing
// server may echo them back: every form in which they leave is registered as a secret of the log.
void hideCredentialsOf(const std::string& url);

} // namespace kv
