#pragma once

#include "platform/services/UrlOpener.h"

namespace kv {

// Hands the URL to the desktop's browser or store handler.
class DesktopUrlOpener : public UrlOpener {
protected:
    bool launch(const std::string& url) override;
};

} // namespace kv
