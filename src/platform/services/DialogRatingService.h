#pragma once

#include "platform/core/Lifetime.h"
#include "platform/services/RatingService.h"
#include "platform/store/Store.h"

#include <filesystem>
#include <memory>

namespace kv {

class Dialogs;
class UrlOpener;

// The rating prompt as a three-button message box. A rate answer opens the store page and is
// remembered for this version in the store "rating" of the data directory.
class DialogRatingService : public RatingService {
public:
    static constexpr const char* kLaterLabel = "Remind me later";
    static constexpr const char* kNeverLabel = "No, thanks";

    // `storeUrl` may be empty (no store page known): rating is then only remembered.
    DialogRatingService(Dialogs* dialogs, UrlOpener* urls, const std::filesystem::path& dataDir, int version,
                        std::string storeUrl);

    // RatingService's calls; supported only where dialogs can be shown.
    bool supported() const override { return dialogs_ != nullptr; }
    void setUp(const Setup& setup) override { setup_ = setup; }
    bool ratedThisVersion() const override;
    void prompt(const Texts& texts, std::function<void(Answer)> answered) override;

private:
    std::string versionKey() const;
    void rememberRated();

    Dialogs* dialogs_;
    UrlOpener* urls_;
    std::unique_ptr<Store> store_;
    int version_;
    std::string storeUrl_;
    Setup setup_;
    // An answer that arrives after the service is gone finds nothing to act on.
    Lifetime lifetime_;
};

} // namespace kv
