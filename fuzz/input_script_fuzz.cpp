// The input script: any text parses into events or throws a ScriptError naming a line.
#include "driver/InputScript.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::log::setQuiet(true);
    try {
        auto events = kv::parseInputScript(std::string(reinterpret_cast<const char*>(data), size));
        for (size_t i = 1; i < events.size(); ++i)
            if (events[i].frame < events[i - 1].frame || events[i].frame < 0) std::abort();
    } catch (const kv::ScriptError& error) {
        if (std::string(error.what()).rfind("line ", 0) != 0) std::abort();
    }
    return 0;
}
