#pragma once

#include "platform/core/Lifetime.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/store/Store.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace kv {

// Local notifications on a desktop, which has no scheduler that outlives the game: the pending
// notifications are kept in the store "notifications" of the data directory, so that a later
// start sees what an earlier one planned. Changes are written once per burst: the write is handed
// to `post` (the main thread's queue) with the first change after the last write.
class FileNotificationScheduler : public NotificationScheduler {
public:
    using Post = std::function<void(std::function<void()>)>;

    // Opens the store in `dataDir`; destroyed, it writes a change still pending.
    FileNotificationScheduler(const std::filesystem::path& dataDir, Post post);
    ~FileNotificationScheduler() override;

    // NotificationScheduler's calls, over the store; supported when it could be opened.
    bool supported() const override { return store_ != nullptr; }
    bool registered() const override;
    void registerForNotifications() override;
    void setBadgeNumber(int number) override;
    void cancel(int id) override;
    void schedule(const LocalNotification& notification) override;
    std::vector<LocalNotification> pending() const override;

private:
    nlohmann::json pendingList() const;
    void save(const std::string& key, nlohmann::json value);
    void write();

    std::unique_ptr<Store> store_;
    Post post_;
    bool writePending_ = false;
    // Writes handed to the queue check this, so none runs after the scheduler is gone.
    Lifetime lifetime_;
};

} // namespace kv
