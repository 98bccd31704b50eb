/*
 * Launching only logs the address, adds it to the list and reports success.
 */
#include "platform/services/RecordingUrlOpener.h"

#include "platform/core/Log.h"

namespace kv {

bool RecordingUrlOpener::launch(const std::string& url) {
    log::line("open URL " + url);
    opened_.push_back(url);
    return true;
}

} // namespace kv
