#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kv {

class TaskQueue;

// Modal dialogs. The answer (the index of the button picked) always comes later, from the
// main-thread queue, never from inside show(), so a caller may show a dialog from anywhere.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a dialog with `buttons`; `done` gets the index of the one picked.
    virtual void show(std::string title, std::string message, std::vector<std::string> buttons,
                      std::function<void(int index)> done) = 0;
};

// Shared by the implementations: a dialog needs at least one way to close it.
std::vector<std::string> dialogButtons(std::vector<std::string> buttons);
// Logs the answer and hands it to `done` through the queue. An index that names no button
// means the dialog was dismissed and counts as the first button.
void answerDialog(TaskQueue& tasks, const std::string& title, const std::vector<std::string>& buttons, int index,
                  std::function<void(int)> done);

} // namespace kv
