#pragma once

#include "platform/services/UrlOpener.h"

#include <string>
#include <vector>

namespace kv {

// Opens nothing: logs and keeps every URL that would have been opened, for the headless game
// and for tests.
class RecordingUrlOpener : public UrlOpener {
public:
    // Every URL asked for so far, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool launch(const std::string& url) override;

private:
    std::vector<std::string> opened_;
};

} // namespace kv
