#include "platform/services/DialogRatingService.h"

#include "platform/core/Log.h"
#include "platform/services/Dialogs.h"
#include "platform/services/UrlOpener.h"

namespace kv {

DialogRatingService::DialogRatingService(Dialogs* dialogs, UrlOpener* urls, const std::filesystem::path& dataDir,
                                         int version, std::string storeUrl)
    : dialogs_(dialogs), urls_(urls), store_(Store::open(dataDir, "rating")), version_(version),
      storeUrl_(std::move(storeUrl)) {}

std::string DialogRatingService::versionKey() const { return "rated_" + std::to_string(version_); }

bool DialogRatingService::ratedThisVersion() const {
    const nlohmann::json* value = store_ ? store_->get(versionKey()) : nullptr;
    return value && value->is_boolean() && value->get<bool>();
}

void DialogRatingService::rememberRated() {
    if (!store_) return;
    store_->set(versionKey(), true);
    if (!store_->flush()) log::line("rating: the answer could not be written");
}

// The first button leaves things as they are, as every dialog of the game does.
void DialogRatingService::prompt(const Texts& texts, std::function<void(Answer)> answered) {
    if (!dialogs_) return;
    std::string title = texts.title.empty() ? setup_.title : texts.title;
    std::string message = texts.message.empty() ? setup_.message : texts.message;
    std::string rate = texts.rateLabel.empty() ? "Rate" : texts.rateLabel;
    auto onAnswer = lifetime_.guard([this, answered](int index) {
        Answer answer = index == 2 ? Answer::Rate : index == 1 ? Answer::Never : Answer::Later;
        if (answer == Answer::Rate) {
            rememberRated();
            if (urls_ && !storeUrl_.empty()) urls_->open(storeUrl_);
        }
        if (answered) answered(answer);
    });
    dialogs_->show(title, message, {kLaterLabel, kNeverLabel, rate}, std::move(onAnswer));
}

} // namespace kv
