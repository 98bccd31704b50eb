#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv {

namespace fs = std::filesystem;
using test::TempDir;

TEST(Store, KeepsTypesAcrossReopen) {
    TempDir dir;
    {
        auto store = Store::open(dir.path(), "game");
        ASSERT_TRUE(store);
        store->set("text", "2");
        store->set("flag", true);
        store->set("count", 42);
        store->set("when", 1767225600123.0);
        ASSERT_TRUE(store->flush());
    }
    auto store = Store::open(dir.path(), "game");
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->get("text")->is_string());
    EXPECT_EQ(*store->get("text"), "2");
    EXPECT_TRUE(store->get("flag")->is_boolean());
    EXPECT_TRUE(store->get("count")->is_number_integer());
    EXPECT_EQ(store->get("when")->get<double>(), 1767225600123.0);
    EXPECT_EQ(store->get("absent"), nullptr);
}

TEST(Store, NothingReachesDiskBeforeFlush) {
    TempDir dir;
    auto store = Store::open(dir.path(), "game");
    store->set("a", "1");
    auto again = Store::open(dir.path(), "game");
    EXPECT_FALSE(again->has("a"));
}

// The flush fails while the good file stays where it is: a directory stands where the temporary
// file goes (root ignores permission bits, but cannot unlink or open a directory as a file).
TEST(Store, FailedFlushKeepsTheLastGoodFile) {
    TempDir dir;
    auto store = Store::open(dir.path(), "game");
    store->set("best_score", "120");
    ASSERT_TRUE(store->flush());
    std::string good = test::readFile(dir.path() / "game.json");

    fs::create_directories(dir.path() / "game.json.tmp" / "in-the-way");
    store->set("best_score", "130");
    EXPECT_FALSE(store->flush());
    ASSERT_EQ(test::readFile(dir.path() / "game.json"), good);
    EXPECT_EQ(*Store::open(dir.path(), "game")->get("best_score"), "120");

    fs::remove_all(dir.path() / "game.json.tmp");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(*Store::open(dir.path(), "game")->get("best_score"), "130");
    EXPECT_FALSE(fs::exists(dir.path() / "game.json.tmp"));
}

// A crash mid-flush leaves NAME.json.tmp behind, possibly half written; a link there must not
// lead the next flush to write somewhere else.
TEST(Store, AStaleTemporaryFileIsHarmless) {
    TempDir dir;
    auto store = Store::open(dir.path(), "game");
    store->set("skin", "7");
    ASSERT_TRUE(store->flush());
    test::writeFile(dir.path() / "game.json.tmp", "{\"skin\": \"1");
    EXPECT_EQ(*Store::open(dir.path(), "game")->get("skin"), "7");

    test::writeFile(dir.path() / "elsewhere", "untouched");
    fs::remove(dir.path() / "game.json.tmp");
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "game.json.tmp");
    store->set("skin", "8");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(*Store::open(dir.path(), "game")->get("skin"), "8");
    EXPECT_EQ(test::readFile(dir.path() / "elsewhere"), "untouched");
    EXPECT_FALSE(fs::exists(dir.path() / "game.json.tmp"));
}

// A child flushes versions 1, 2, 3, ... of a large store as fast as it can and is killed at some
// point of its work; the file it leaves must be one whole version.
TEST(Store, KilledWhileFlushingLeavesAWholeOldOrNewFile) {
    TempDir dir;
    for (int round = 0; round < 12; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            auto store = Store::open(dir.path(), "game");
            for (int version = 1;; ++version) {
                store->set("version", version);
                store->set("payload", std::string(200000, static_cast<char>('a' + version % 26)));
                if (!store->flush()) _exit(1);
                char done = 1;
                if (::write(pipe[1], &done, 1) != 1) _exit(1);
            }
        }
        ::close(pipe[1]);
        // Waits for a different number of finished flushes each round, so the kill lands at
        // different points of the next one.
        for (int seen = 0; seen < 1 + round % 4;) {
            char done;
            ASSERT_EQ(::read(pipe[0], &done, 1), 1);
            ++seen;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipe[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";

        auto values = nlohmann::json::parse(test::readFile(dir.path() / "game.json"));
        int version = values["version"];
        EXPECT_GE(version, 1);
        EXPECT_EQ(values["payload"], std::string(200000, static_cast<char>('a' + version % 26))) << round;
    }
}

TEST(Store, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    for (std::string content : {"{not json", "[1, 2]", "\"text\"", ""}) {
        TempDir dir;
        test::writeFile(dir.path() / "game.json", content);
        auto store = Store::open(dir.path(), "game");
        ASSERT_TRUE(store) << content;
        EXPECT_TRUE(store->values().empty()) << content;
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename().string().rfind("game.corrupt-", 0) == 0) {
                ++aside;
                EXPECT_EQ(test::readFile(entry.path()), content);
            }
        }
        EXPECT_EQ(aside, 1) << content;
    }
}

// Files that exist but cannot be taken in: each is logged, set aside, and never overwritten.
TEST(Store, AFileThatCannotBeTakenInIsKeptAsideAndNotOverwritten) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* logged;
        fs::file_type kept;
        uintmax_t size = 0;
    };
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string large = "{\"a\": \"" + std::string(kStoreJsonBytes, 'x') + "\"}";
    using T = fs::file_type;
    auto write = [](const std::string& text) { return [text](const fs::path& f) { test::writeFile(f, text); }; };
    for (const Case& c :
         {Case{"100000 deep arrays", write(deep), "nested deeper", T::regular, deep.size()},
          Case{"over 1 MiB", write(large), "too large", T::regular, large.size()},
          Case{"a directory (EISDIR)", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file", T::directory},
          Case{"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file", T::fifo},
          // The memory file reads as EIO at offset 0: a real read error that root cannot get past.
          Case{"a read error (EIO)", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); },
               "unreadable: Input/output error", T::symlink}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        log::setQuiet(true);
        log::setFile(dir.path() / "log.txt");
        c.make(dir.path() / "game.json");
        auto store = Store::open(dir.path(), "game");
        log::setFile({});
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->values().empty());
        std::string text = test::readFile(dir.path() / "log.txt");
        EXPECT_NE(text.find("store game: the file is " + std::string(c.logged)), std::string::npos) << text;
        EXPECT_NE(text.find("kept as game.corrupt-"), std::string::npos) << text;

        store->set("best_score", "12");
        ASSERT_TRUE(store->flush());
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("game.corrupt-", 0) == 0) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), c.kept);
        if (c.kept == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(aside[0]), c.size);
        }
        // The next start is clean and reads what was flushed.
        EXPECT_EQ(*Store::open(dir.path(), "game")->get("best_score"), "12");
    }
}

TEST(Store, RefusesNamesThatAreNotPlainFileNames) {
    TempDir dir;
    for (std::string name : {"../game", "a/b", "", ".hidden", "x y"}) EXPECT_EQ(Store::open(dir.path(), name), nullptr) << name;
    EXPECT_NE(Store::open(dir.path(), "kvdata_Kelvora"), nullptr);
}

TEST(Store, OpenFailsWhenTheDirectoryCannotBeMade) {
    TempDir dir;
    test::writeFile(dir.path() / "file", "x");
    EXPECT_EQ(Store::open(dir.path() / "file" / "sub", "game"), nullptr);
}

} // namespace kv
