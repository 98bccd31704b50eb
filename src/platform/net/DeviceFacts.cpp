/*
 * Reads the machine's model and system version from the operating system, giving nullopt where it
 * has no answer.
 */
#include "platform/net/DeviceFacts.h"

#include <sys/utsname.h>

#include <fstream>
#include <string_view>

#if defined(__ANDROID__)
#include <sys/system_properties.h>
#endif

namespace kv {

namespace {

std::string trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return "";
    // The count includes both ends: for " ab\n" the first is 1 and the last 2, so two characters
    // are kept.
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// A file that is missing or unreadable leaves the line empty, the same as a blank one.
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return trimmed(line);
}

} // namespace

std::optional<std::string> deviceModel() {
    std::string vendor = firstLine("/sys/class/dmi/id/sys_vendor");
    std::string product = firstLine("/sys/class/dmi/id/product_name");
    if (vendor.empty() && product.empty()) return std::nullopt;
    // One of the two is empty here, so joining them gives the other without a stray blank.
    if (vendor.empty() || product.empty()) return vendor + product;
    return vendor + " " + product;
}

std::optional<std::string> deviceOS() {
#if defined(__ANDROID__)
    char release[PROP_VALUE_MAX] = {};
    // The call returns the value's length, so 0 means the property is unset or empty.
    if (__system_property_get("ro.build.version.release", release) <= 0) return std::nullopt;
    return "Android " + std::string(release);
#else
    utsname names{};
    if (uname(&names) != 0) return std::nullopt;
    return std::string(names.sysname) + " " + names.release;
#endif
}

} // namespace kv
