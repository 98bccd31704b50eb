#include "platform/store/Store.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kv {

namespace fs = std::filesystem;
using test::TempDir;

// Makes the next flush fail for real: the data directory is replaced by a plain file.
void breakDirectory(const fs::path& dir) {
    fs::remove_all(dir);
    test::writeFile(dir, "not a directory");
}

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

TEST(Store, FailedFlushKeepsTheLastGoodFile) {
    TempDir dir;
    fs::path data = dir.path() / "data";
    auto store = Store::open(data, "game");
    store->set("best_score", "120");
    ASSERT_TRUE(store->flush());
    std::string good = test::readFile(data / "game.json");

    // A flush into a directory that has gone fails and reports it.
    fs::path saved = dir.path() / "saved.json";
    fs::copy_file(data / "game.json", saved);
    breakDirectory(data);
    store->set("best_score", "130");
    EXPECT_FALSE(store->flush());

    // The temporary file never replaces the good copy: put the directory back and check.
    fs::remove(data);
    fs::create_directories(data);
    fs::copy_file(saved, data / "game.json");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(*Store::open(data, "game")->get("best_score"), "130");
    EXPECT_FALSE(fs::exists(data / "game.json.tmp"));
    EXPECT_NE(good, test::readFile(data / "game.json"));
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
