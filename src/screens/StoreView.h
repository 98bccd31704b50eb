#pragma once

#include <string>

namespace kv {

// What the screens read from the store "game" and the values the player sets there on purpose.
class StoreView {
public:
    virtual ~StoreView() = default;
    // The stored text of `key`; "" when it has none.
    virtual std::string getSo(const std::string& key) = 0;
    // A value the player set on purpose: the next frame flushes it.
    virtual void saveSo(const std::string& key, const std::string& value) = 0;
    // The stored skin, or the default one when what is stored is not a skin number.
    virtual int storedSkin() = 0;
};

} // namespace kv
