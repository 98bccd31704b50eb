#pragma once

#include "platform/services/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace kv {

// Dialogs answered by script, for the headless game and for tests. Each dialog takes the next
// queued answer (a button label); with none queued it takes the first button.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        int answer = 0;
    };

    // Answers through `tasks`, as a real dialog would.
    explicit ScriptedDialogs(TaskQueue& tasks) : tasks_(tasks) {}

    // Records the dialog and answers it with the next queued label.
    void show(std::string title, std::string message, std::vector<std::string> buttons,
              std::function<void(int index)> done) override;
    // The label to pick in the next dialog shown. A label that is not one of that dialog's
    // buttons picks the first button (and is logged).
    void answerNext(std::string label);
    // Every dialog shown so far, oldest first.
    const std::vector<Shown>& shown() const { return shown_; }

private:
    TaskQueue& tasks_;
    std::deque<std::string> answers_;
    std::vector<Shown> shown_;
};

} // namespace kv
