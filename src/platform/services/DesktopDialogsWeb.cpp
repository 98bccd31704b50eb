#include "platform/services/DesktopDialogs.h"

#include "platform/app/App.h"

#include <emscripten.h>

#include <map>
#include <utility>

namespace kv {

namespace {

// A dialog on the page, until the player picks a button.
struct Open {
    App* app;
    std::string title;
    std::vector<std::string> buttons;
    std::function<void(int)> done;
};

std::map<int, Open>& open() {
    static std::map<int, Open> dialogs;
    return dialogs;
}

} // namespace

// SDL has no message box in the browser: the page draws the dialog over the canvas
// (Module.kvDialog in web/index.html) and hands the button back through kv_dialog_answer. The
// game goes on under it, as it does under a phone's dialog.
void DesktopDialogs::show(std::string title, std::string message, std::vector<std::string> buttons,
                          std::function<void(int index)> done) {
    static int lastId = 0;
    const int id = ++lastId;
    buttons = dialogButtons(std::move(buttons));
    std::string labels;
    for (const std::string& b : buttons) labels += b + '\n';
    labels.pop_back();
    open()[id] = {&app_, title, buttons, std::move(done)};
    EM_ASM({ Module.kvDialog($0, UTF8ToString($1), UTF8ToString($2), UTF8ToString($3).split('\n')); }, id,
           title.c_str(), message.c_str(), labels.c_str());
}

} // namespace kv

// The page's answer: the index of the button picked, or -1 when the dialog went without one.
extern "C" EMSCRIPTEN_KEEPALIVE void kv_dialog_answer(int id, int index) {
    auto it = kv::open().find(id);
    if (it == kv::open().end()) return;
    kv::Open dialog = std::move(it->second);
    kv::open().erase(it);
    kv::answerDialog(dialog.app->tasks(), dialog.title, dialog.buttons, index, std::move(dialog.done));
}
