#pragma once

#include <string>

namespace kv {

// The push-notification service (a desktop has none: the game then has no push service at all).
class PushService {
public:
    virtual ~PushService() = default;
    // The account's key and sender id, then the start and the device's registration.
    virtual void setKey(const std::string& apiKey) = 0;
    virtual void setSenderId(const std::string& senderId) = 0;
    virtual void start() = 0;
    virtual void registerForRemoteNotifications() = 0;
};

} // namespace kv
