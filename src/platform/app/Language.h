#pragma once

#include <string>
#include <string_view>

namespace kv {

// The language part of a locale name ("de_DE.UTF-8", "pt-BR", "FR") in lower case; "en" for
// names that carry no language ("", "C", "POSIX").
std::string languageOfLocale(std::string_view locale);

} // namespace kv
