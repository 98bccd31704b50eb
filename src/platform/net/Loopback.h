#pragma once

#include <string_view>

namespace kv {

// A literal loopback address (127.0.0.0/8, ::1 in brackets or not) or the name "localhost".
// Any other name may resolve to another machine, whatever it looks like.
bool isLoopbackHost(std::string_view host);

// Whether what a request to `url` carries stays out of other hands: https to anywhere, plain http
// only to this machine.
bool secureOrLoopback(std::string_view url);

} // namespace kv
