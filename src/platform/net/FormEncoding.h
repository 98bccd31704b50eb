#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a blank becomes "+",
// every other byte "%XX".
std::string formEncode(std::string_view text);
// "a=1&b=2", each name and value form-encoded.
std::string formQuery(const std::vector<std::pair<std::string, std::string>>& variables);
// One path segment with every byte outside the unreserved set percent-encoded, so that a name
// or an id can never add a segment or a query to a URL.
std::string pathSegment(std::string_view text);

} // namespace kv
