/*
 * Checks how promotion images named in the remote configuration reach memory and the disk cache,
 * using the local HTTPS host. startWith() publishes a list of names, starts a new run and turns
 * the loop until the downloads have settled; the cases then look at the images in memory, the
 * files in the data directory and the host's request counts. An image can come from memory, the
 * application itself, the cache directory or the network, and its width tells which source was
 * used. The host is shared by the whole program, so download counts are compared with a value
 * taken beforehand.
 */
#include "config/services/ServicesFixture.h"

#include "platform/bitmap/Bitmap.h"

#include <set>

namespace kv {
namespace {

using test::host;
using test::kConfigFile;
namespace fs = std::filesystem;

// A PNG of the given size, so each source of an image can be told apart by its width.
std::string pngOfWidth(int width, int height = 2) {
    // The picture is encoded through a temporary file. Equal sizes give equal bytes, which lets
    // the cases compare a cached file with a fresh call of this function.
    test::TempDir scratch;
    fs::path file = scratch.path() / "x.png";
    Bitmap(width, height, 0xff336699).savePng(file);
    return test::readFile(file);
}

struct Promo : test::ServicesFixture {
    void SetUp() override {
        ServicesFixture::SetUp();
        KV_REQUIRE_COMPONENT(host().running(), "openssl s_server (the HTTPS file host)");
        useHost();
        // The cases place cache files before the first start, so the directory must already exist.
        fs::create_directories(data);
    }
    void startWith(const nlohmann::json& games) {
        // The list has to be on the host before start(), which begins the fetch.
        host().put(kConfigFile, nlohmann::json{{"promoGames", games}}.dump());
        stop();
        start();
        // A failed ASSERT leaves only this helper, not the case that called it; the case's own
        // checks still run.
        ASSERT_TRUE(waitFor([&] { return utils->sAdConfigReady; }));
        settle();
    }
    void cacheFileOfAge(const std::string& name, int width, double days) {
        fs::path file = data / ("promo_" + name + ".png");
        test::writeFile(file, pngOfWidth(width));
        // The age is measured against the virtual clock, not the real one: 2 days means 172800000
        // ms before clock.now(). The file system keeps its own epoch, so the time is converted
        // before it is set.
        auto when = std::chrono::sys_time<std::chrono::milliseconds>(
            std::chrono::milliseconds(static_cast<long long>(clock.now() - days * 24 * 3600000)));
        fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
    }
    // at() throws for a missing image, so the case fails instead of reading a made-up width.
    int width(const std::string& name) { return utils->promo.sPromoImages.at(name).width(); }
    size_t downloads(const std::string& file) { return host().count("/qztgames/Icons/" + file); }
    size_t cacheFiles() {
        size_t n = 0;
        // Counts finished cache files only: "promo_A.png" matches, while a temporary
        // "promo_A.png.tmp" has the extension ".tmp" and does not.
        for (const auto& name : files()) n += name.rfind("promo_", 0) == 0 && fs::path(name).extension() == ".png";
        return n;
    }
    std::set<std::string> files() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(Promo, ARunOfOneNameLoadsOnceAndTheCacheKeepsOnlyWhatDecoded) {
    host().put("/qztgames/Icons/Runner.png", pngOfWidth(3));
    host().put("/qztgames/Icons/Broken.png", "not a picture");
    size_t before = downloads("Runner.png");
    startWith({"Runner", "Runner", "Broken"});
    EXPECT_EQ(downloads("Runner.png"), before + 1);
    EXPECT_EQ(announced, 1) << "one image, one announcement";
    EXPECT_EQ(width("Runner"), 3);
    EXPECT_EQ(test::readFile(data / "promo_Runner.png"), pngOfWidth(3));
    EXPECT_FALSE(utils->promo.sPromoImages.count("Broken"));
    EXPECT_FALSE(fs::exists(data / "promo_Broken.png"));

    // A second fetch in the same run announces from memory: no file, no network.
    host().remove("/qztgames/Icons/Runner.png");
    // With the copies on the host and on disk both gone, memory is the only place left that can
    // supply the image.
    fs::remove(data / "promo_Runner.png");
    host().put(kConfigFile, R"({"promoGames": ["Runner", "Broken", "Runner"]})");
    // More than the 180 s after which a return to the game fetches the configuration again.
    later(200000);
    stage->activate();
    // One announcement from before plus two now: the two entries for "Runner" are no longer
    // neighbours, so each announces. Settling afterwards gives a surplus announcement the chance
    // to show up.
    ASSERT_TRUE(waitFor([&] { return announced == 3; }));
    settle();
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(downloads("Runner.png"), before + 1);
    EXPECT_FALSE(fs::exists(data / "promo_Runner.png"));
}

TEST_F(Promo, AFreshCacheIsReadAStaleOneIsReplacedAndABuiltInNeedsNoDownload) {
    host().put("/qztgames/Icons/Fresh.png", pngOfWidth(3));
    host().put("/qztgames/Icons/Stale.png", pngOfWidth(3));
    host().put("/qztgames/Icons/Packed.png", pngOfWidth(3));
    // The widths name the source: 3 is the host, 2 the cache and 4 the built-in image. A cache
    // file two days old is still used, one four days old is downloaded again.
    cacheFileOfAge("Fresh", 2, 2);
    cacheFileOfAge("Stale", 2, 4);
    builtIn["Packed.png"] = pngOfWidth(4);
    size_t fresh = downloads("Fresh.png"), stale = downloads("Stale.png"), packed = downloads("Packed.png");
    startWith({"Fresh", "Stale", "Packed"});
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(width("Fresh"), 2);
    EXPECT_EQ(downloads("Fresh.png"), fresh);
    EXPECT_EQ(width("Stale"), 3);
    EXPECT_EQ(downloads("Stale.png"), stale + 1);
    EXPECT_EQ(test::readFile(data / "promo_Stale.png"), pngOfWidth(3));
    EXPECT_EQ(width("Packed"), 4);
    EXPECT_EQ(downloads("Packed.png"), packed);
    EXPECT_FALSE(fs::exists(data / "promo_Packed.png"));
}

TEST_F(Promo, UnsafeNamesAreSkippedWithoutTouchingFilesOrTheNetworkAndTheGameStillStarts) {
    std::set<std::string> before = files();
    size_t requests = host().requests().size();
    startWith({"../x", "a/b", ".hidden", "", "tab\tname"});
    EXPECT_EQ(announced, 1) << "nothing became available: the configuration still announces once";
    EXPECT_TRUE(utils->promo.sPromoImages.empty());
    EXPECT_EQ(host().requests().size(), requests + 1) << "only the configuration file was asked for";
    std::set<std::string> after = files();
    // The run may create other files, such as its store, so only new names with the cache prefix
    // count as a failure.
    for (const auto& name : after)
        EXPECT_TRUE(before.count(name) || name.rfind("promo_", 0) != 0) << name;
    EXPECT_FALSE(fs::exists(dir.path() / "x.png"));
    EXPECT_FALSE(fs::exists(dir.path() / "promo_.png"));
}

TEST_F(Promo, PlainNamesWithBlanksAndPlusArePercentEncodedInTheAddress) {
    // The host does not decode addresses: the file carries the encoded name.
    host().put("/qztgames/Icons/Snake%20Rush%2B.png", pngOfWidth(5));
    startWith({"Snake Rush+"});
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(width("Snake Rush+"), 5);
    // Only the address is encoded; the cache file and the key in memory keep the plain name.
    EXPECT_TRUE(fs::exists(data / "promo_Snake Rush+.png"));
}

TEST_F(Promo, AFailedCacheWriteLeavesNoPartialFile) {
    host().put("/qztgames/Icons/Blocked.png", pngOfWidth(3));
    fs::create_directories(data / "promo_Blocked.png.tmp"); // the temporary name cannot be a file
    startWith({"Blocked"});
    // Failing to write the cache costs only the file: the downloaded image is still usable in this
    // run.
    EXPECT_EQ(width("Blocked"), 3);
    EXPECT_FALSE(fs::exists(data / "promo_Blocked.png"));
}

// One colour compresses to a few kilobytes at any size, so only the header tells how much memory
// the image would take.
TEST_F(Promo, ImagesTooLargeToKeepAreRefusedFromEverySource) {
    const int side = static_cast<int>(PromoImages::kMaxSide);
    host().put("/qztgames/Icons/Huge.png", pngOfWidth(2 * side, 2 * side));
    host().put("/qztgames/Icons/Wide.png", pngOfWidth(side + 1));
    host().put("/qztgames/Icons/Edge.png", pngOfWidth(side, side));
    // A small valid picture followed by padding: its sides are fine, but the file is longer than
    // kMaxFileBytes, so this one tests the limit on bytes.
    host().put("/qztgames/Icons/Heavy.png", pngOfWidth(3) + std::string(PromoImages::kMaxFileBytes, '\0'));
    test::writeFile(data / "promo_Cached.png", pngOfWidth(2 * side, 2 * side));
    // Only the height is over the limit here, as only the width is for "Wide", so both sides are
    // tested.
    builtIn["Packed.png"] = pngOfWidth(side, side + 1);
    startWith({"Huge", "Wide", "Edge", "Heavy", "Cached", "Packed"});

    EXPECT_EQ(width("Edge"), side) << "twice the drawn size is still kept";
    for (const char* refused : {"Huge", "Wide", "Heavy", "Cached", "Packed"})
        EXPECT_FALSE(utils->promo.sPromoImages.count(refused)) << refused;
    for (const char* refused : {"Huge", "Wide", "Heavy"})
        EXPECT_FALSE(fs::exists(data / ("promo_" + std::string(refused) + ".png"))) << refused;
    // Of the six names only "Edge" became available, and a refused image announces nothing.
    EXPECT_EQ(announced, 1);
}

TEST_F(Promo, MemoryAndDiskKeepOnlySoManyImagesHoweverLongTheList) {
    std::vector<std::string> games;
    for (int i = 0; i < 12; ++i) {
        games.push_back("Game" + std::to_string(i));
        host().put("/qztgames/Icons/" + games.back() + ".png", pngOfWidth(3));
    }
    // Files of games no longer listed, 30 to 39 days old, compete with the new downloads for room
    // on disk.
    for (int i = 0; i < 10; ++i) cacheFileOfAge("Gone" + std::to_string(i), 2, 30 + i);
    startWith(games);
    EXPECT_EQ(utils->promo.sPromoImages.size(), PromoImages::kMaxImages);
    // Names beyond the limit bring no announcement either.
    EXPECT_EQ(announced, static_cast<int>(PromoImages::kMaxImages));
    EXPECT_EQ(cacheFiles(), PromoImages::kMaxImages);
    // Each image in memory has its file, and the number of files equals the number of images, so
    // none of the old "Gone" files can be left.
    for (const auto& [name, image] : utils->promo.sPromoImages)
        EXPECT_TRUE(fs::exists(data / ("promo_" + name + ".png"))) << "the newest files stay: " << name;
}

} // namespace
} // namespace kv
