/*
 * Picks each dialog's answer from a queue of labels, passes its index to answerDialog and records
 * the dialog.
 */
#include "platform/services/ScriptedDialogs.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <utility>

namespace kv {

void ScriptedDialogs::show(std::string title, std::string message, std::vector<std::string> buttons,
                           std::function<void(int index)> done) {
    buttons = dialogButtons(std::move(buttons));
    int index = 0;
    if (!answers_.empty()) {
        std::string label = std::move(answers_.front());
        // The label is used up even when no button matches it, so later labels stay in step with
        // later dialogs.
        answers_.pop_front();
        auto found = std::find(buttons.begin(), buttons.end(), label);
        if (found != buttons.end())
            index = static_cast<int>(found - buttons.begin());
        else
            log::line("dialog \"" + title + "\" has no button \"" + label + "\"; taking the first");
    }
    // This must come before the record is made, which moves title and buttons away.
    answerDialog(tasks_, title, buttons, index, std::move(done));
    shown_.push_back({std::move(title), std::move(message), std::move(buttons), index});
}

void ScriptedDialogs::answerNext(std::string label) { answers_.push_back(std::move(label)); }

} // namespace kv
