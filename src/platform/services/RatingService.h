#pragma once

#include <functional>
#include <string>

namespace kv {

// The platform's rating dialog, which opens the store page when the player agrees.
class RatingService {
public:
    enum class Answer { Rate, Later, Never };
    struct Setup {
        std::string appId;
        std::string title;   // texts of a prompt that gives none of its own
        std::string message;
        bool autoPrompt = false;
    };
    struct Texts {
        std::string title;
        std::string message;
        std::string rateLabel;
    };

    virtual ~RatingService() = default;
    // False where no rating dialog exists; setUp gives the texts of a prompt without its own.
    virtual bool supported() const = 0;
    virtual void setUp(const Setup& setup) = 0;
    // Whether the player already rated this version of the application.
    virtual bool ratedThisVersion() const = 0;
    // The later and never buttons keep the service's own labels. The answer comes later.
    virtual void prompt(const Texts& texts, std::function<void(Answer)> answered) = 0;
};

} // namespace kv
