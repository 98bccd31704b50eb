#include "platform/services/DesktopDialogs.h"

#include "platform/app/App.h"
#include "platform/app/NativeWindow.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <utility>

namespace kv {

namespace {
// SDL's answer for a box closed without a button; answerDialog counts it as a dismissal.
constexpr int kNoButton = -1;
} // namespace

void DesktopDialogs::show(std::string title, std::string message, std::vector<std::string> buttons,
                          std::function<void(int index)> done) {
    buttons = dialogButtons(std::move(buttons));
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) data[i] = {0, static_cast<int>(i), buttons[i].c_str()};
    // The first button is the one that leaves things as they are ("Later"), so Escape picks
    // it; Return picks the last, the action the dialog offers.
    data.front().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.back().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;

    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nativeWindow(app_);
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();

    int picked = kNoButton;
    if (SDL_ShowMessageBox(&box, &picked) != 0) {
        log::line("cannot show dialog \"" + title + "\": " + SDL_GetError());
        picked = kNoButton;
    }
    // Closing the box without a button, or a box that could not be shown, is a dismissal.
    answerDialog(app_.tasks(), title, buttons, picked, std::move(done));
}

} // namespace kv
