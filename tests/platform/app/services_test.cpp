#include "platform/app/TaskQueue.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <optional>

namespace kv {

TEST(ScriptedDialogs, AnswersComeFromTheQueueNeverFromShow) {
    TaskQueue tasks;
    ScriptedDialogs dialogs(tasks);
    std::vector<int> answers;
    auto record = [&](int index) { answers.push_back(index); };
    const std::vector<std::string> buttons{"Later", "Update Now!"};

    dialogs.show("Update Available", "unanswered", buttons, record);
    EXPECT_TRUE(answers.empty());
    tasks.runPending();
    EXPECT_EQ(answers, (std::vector<int>{0}));  // nothing queued: the first button

    dialogs.answerNext("Update Now!");
    // Each show uses up one queued answer even if no button matches, and then falls back to the
    // first button. The four dialogs below therefore give 1, 0, 2 and, with the queue used up, 0.
    dialogs.answerNext("Never");  // names no button of the next dialog
    dialogs.answerNext("Rate 5*!");
    dialogs.show("Update Available", "queued", buttons, record);
    dialogs.show("Update Available", "unknown", buttons, record);
    dialogs.show("Rate Kelvora", "three buttons", {"Later", "Never", "Rate 5*!"}, record);
    dialogs.show("Notice", "no buttons", {}, record);
    EXPECT_EQ(answers.size(), 1u);
    tasks.runPending();
    EXPECT_EQ(answers, (std::vector<int>{0, 1, 0, 2, 0}));

    ASSERT_EQ(dialogs.shown().size(), 5u);
    EXPECT_EQ(dialogs.shown()[1].message, "queued");
    EXPECT_EQ(dialogs.shown()[2].answer, 0);
    // An empty button list is shown as a single OK.
    EXPECT_EQ(dialogs.shown()[4].buttons, (std::vector<std::string>{"OK"}));
    // An empty callback is allowed; running the queue must not try to call it.
    dialogs.show("No callback", "", buttons, {});
    tasks.runPending();
}

TEST(UrlOpener, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // An accepted address starts with http, https or market in either case, then :// and something
    // after it that is not a slash. Spaces and line breaks anywhere refuse it, which also keeps an
    // address on one line when it is logged.
    const Case cases[] = {
        {"https://example.org/qztgames/Policy/privacy-policy/index.html", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"market://details?id=com.example.kelvora", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.org", false},
        {"market:", false},
        {"-e https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nforged log line", false},
        {"", false},
    };
    RecordingUrlOpener opener;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(opener.open(c.url), c.opened) << c.url;
        if (c.opened) expected.push_back(c.url);
    }
    // Accepted addresses are kept in order and letter for letter, capitals included.
    EXPECT_EQ(opener.opened(), expected);
}

} // namespace kv
