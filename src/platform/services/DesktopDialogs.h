#pragma once

#include "platform/services/Dialogs.h"

namespace kv {

class App;

// The system's message box over the game window. It is modal: the loop waits while it is up.
class DesktopDialogs : public Dialogs {
public:
    // The box opens over `app`'s window.
    explicit DesktopDialogs(App& app) : app_(app) {}

    // Shows the box and waits for it; the answer still comes through the queue.
    void show(std::string title, std::string message, std::vector<std::string> buttons,
              std::function<void(int index)> done) override;

private:
    App& app_;
};

} // namespace kv
