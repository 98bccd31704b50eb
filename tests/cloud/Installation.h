#pragma once

#include "cloud/CloudManager.h"
#include "cloud/DeviceInfo.h"
#include "cloud/Parse.h"
#include "cloud/ParseDB.h"
#include "config/AppData.h"
#include "platform/net/HttpClient.h"
#include "platform/store/Store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kv::test {

// One start of the game as the cloud sees it: the application record in `dataDir`, the device
// facts, and the cloud objects wired as the application wires them (a failed flush of the record
// becomes an error record).
struct Installation {
    static constexpr int kVersion = 121;

    Installation(HttpClient& http, ParseEndpoint endpoint, std::optional<std::string> advertisingId,
                 const std::filesystem::path& dataDir)
        : store(Store::open(dataDir, AppData::kStoreName)),
          data(store.get(), [this](const std::string& message) { db.saveErrorData(kVersion, message); }),
          parse(http, std::move(endpoint)),
          db(parse, &data, device),
          cloud(db, data, device) {
        device.advertisingId = std::move(advertisingId);
        device.model = "Test Maker Model 7";
        device.os = "Linux 6.1.0-test";
        data.initialize();
    }

    std::unique_ptr<Store> store;
    DeviceInfo device;
    AppData data;
    Parse parse;
    ParseDB db;
    CloudManager cloud;
};

} // namespace kv::test
