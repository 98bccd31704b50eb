#include "platform/services/Dialogs.h"

#include "platform/app/TaskQueue.h"
#include "platform/core/Log.h"

#include <utility>

namespace kv {

std::vector<std::string> dialogButtons(std::vector<std::string> buttons) {
    if (buttons.empty()) buttons.push_back("OK");
    return buttons;
}

void answerDialog(TaskQueue& tasks, const std::string& title, const std::vector<std::string>& buttons, int index,
                  std::function<void(int)> done) {
    if (index < 0 || index >= static_cast<int>(buttons.size())) index = 0;
    log::line("dialog \"" + title + "\" answered \"" + buttons[static_cast<size_t>(index)] + "\"");
    if (done) tasks.post([done = std::move(done), index] { done(index); });
}

} // namespace kv
