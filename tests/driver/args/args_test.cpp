/*
 * Tests the two parsers behind the driver: one turns command line words into an Args value, the
 * other turns lines of JSON into events ordered by frame. Both report bad input by throwing, with
 * a message of one line for arguments and one that starts with the line number for scripts.
 */
#include "driver/Args.h"
#include "driver/InputScript.h"

#include <gtest/gtest.h>

namespace kv {

TEST(Args, ParsesEveryFlag) {
    // --screenshot-every takes two values, the interval 10 and the folder "shots"; --play after
    // them shows that both were consumed.
    Args a = parseArgs({"--headless", "--frames", "30", "--frame-ms", "8", "--seed", "7", "--size", "640x480",
                        "--data-dir", "d", "--config", "c.json", "--input", "i.jsonl", "--realtime", "--dump",
                        "o.json", "--screenshot", "s.png", "--screenshot-every", "10", "shots", "--play"});
    EXPECT_TRUE(a.headless);
    EXPECT_TRUE(a.realtime);
    EXPECT_TRUE(a.play);
    // The frame count and the seed are dereferenced, unlike the plain numbers beside them, so
    // these two have to be present first.
    EXPECT_EQ(*a.frames, 30);
    EXPECT_EQ(a.frameMs, 8);
    EXPECT_EQ(*a.seed, 7u);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    EXPECT_EQ(a.dataDir, "d");
    EXPECT_EQ(a.configFile, "c.json");
    EXPECT_EQ(a.inputFile, "i.jsonl");
    EXPECT_EQ(a.dumpFile, "o.json");
    EXPECT_EQ(a.screenshotFile, "s.png");
    EXPECT_EQ(a.screenshotEvery, 10);
    EXPECT_EQ(a.screenshotDir, "shots");
}

TEST(Args, BadArgumentsAreOneLineErrors) {
    // Covers a value that is missing, not a number, negative, fractional or zero, and a size with
    // one side or a side of 0.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--frames"}, {"--frames", "ten"}, {"--frames", "-1"},
                                         {"--size", "640"}, {"--size", "0x10"}, {"--frame-ms", "0"},
                                         {"--frame-ms", "fast"}, {"--bogus"}, {"--seed", "1.5"},
                                         {"--screenshot-every", "0", "dir"}}) {
        try {
            parseArgs(bad);
            ADD_FAILURE() << bad[0] << " was accepted";
        } catch (const ArgsError& e) {
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(InputScript, ParsesEveryKindSortedByFrame) {
    // The event of frame 20 is written first but comes out sixth, at index 5. The two events of
    // frame 5 keep their written order, text before key, and the blank line gives no event.
    auto events = parseInputScript(R"({"frame": 20, "touch": "begin", "id": 1, "x": 640, "y": 400}
{"frame": 5, "text": "abc"}

{"frame": 5, "key": "Escape"}
{"frame": 6, "app": "background"}
{"frame": 7, "app": "foreground"}
{"frame": 8, "dialog": "Later"}
{"frame": 21, "touch": "end", "id": 1, "x": 1.5, "y": 2}
{"frame": 22, "resize": [540, 960]}
)");
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Text);
    EXPECT_EQ(events[0].text, "abc");
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Background);
    EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Foreground);
    EXPECT_EQ(events[4].kind, ScriptEvent::Kind::Dialog);
    EXPECT_EQ(events[5].kind, ScriptEvent::Kind::TouchBegin);
    EXPECT_EQ(events[5].id, 1);
    EXPECT_EQ(events[5].x, 640);
    EXPECT_EQ(events[6].kind, ScriptEvent::Kind::TouchEnd);
    EXPECT_EQ(events[6].x, 1.5f);
    EXPECT_EQ(events[7].kind, ScriptEvent::Kind::Resize);
    EXPECT_EQ(events[7].width, 540);
    EXPECT_EQ(events[7].height, 960);
}

TEST(InputScript, AResizeTakesTwoWholeSidesWithinWhatAWindowCanBe) {
    // Both bounds are inclusive: 64 and 8192 pass here, 63 and 8193 fail below.
    EXPECT_EQ(parseInputScript(R"({"frame": 1, "resize": [64, 8192]})")[0].height, 8192);
    for (const char* size : {"[63, 100]", "[100, 8193]", "[100]", "[100, 100, 100]", "\"100x100\"", "[100.5, 100]",
                             "[-640, 480]", "[\"640\", 480]", "[1e300, 480]", "{}"}) {
        const std::string line = std::string("{\"frame\": 1, \"resize\": ") + size + "}";
        try {
            parseInputScript("\n" + line);
            ADD_FAILURE() << line;
        } catch (const ScriptError& e) {
            // rfind with position 0 looks only at the start of the message, so this is a test for
            // a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("line 2: \"resize\"", 0), 0u) << e.what();
        }
    }
}

TEST(InputScript, BadLineNamesItsNumber) {
    struct Case {
        const char* text;
        const char* line;
    };
    // In order: broken JSON after a good line, an unknown touch, a touch without id, a missing
    // frame after two blank lines, a negative frame, a frame without an event, and a line that is
    // no object.
    for (Case c : {Case{"{\"frame\": 1, \"key\": \"A\"}\n{oops", "line 2:"},
                   Case{"{\"frame\": 1, \"touch\": \"tap\", \"id\": 1, \"x\": 0, \"y\": 0}", "line 1:"},
                   Case{"{\"frame\": 1, \"touch\": \"begin\", \"x\": 0, \"y\": 0}", "line 1:"},
                   Case{"\n\n{\"key\": \"A\"}", "line 3:"}, Case{"{\"frame\": -2, \"key\": \"A\"}", "line 1:"},
                   Case{"{\"frame\": 1}", "line 1:"}, Case{"[1]", "line 1:"}}) {
        try {
            parseInputScript(c.text);
            ADD_FAILURE() << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.line, 0), 0u) << e.what();
        }
    }
}

} // namespace kv
