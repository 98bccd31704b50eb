/*
 * Drives the root object from construction through its first frame and queued tasks to
 * deactivation and quitting. The controller and the application record exist only after
 * firstFrame, and the load screen goes once runTasks has let the display root announce itself. The
 * other tests make writes fail by obstructing the file system, then check which later event tries
 * them again.
 */
#include "game/Main.h"
#include "game/logic/LogicFixture.h"

namespace kv {

using test::LogicFixture;

TEST_F(LogicFixture, ControllerComesAtTheFirstReadinessOnlyAndTheLoadScreenStaysUntilReady) {
    Main main(stage);
    EXPECT_EQ(main.logic(), nullptr);
    main.firstFrame();
    Logic* controller = main.logic();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(main.loadScreen(), nullptr); // the display root has not announced itself yet
    ASSERT_NE(main.app().data, nullptr);   // the application record was initialised

    main.app().onAdConfEvent.dispatch(); // a second announcement creates nothing further
    EXPECT_EQ(main.logic(), controller);

    runTasks(); // the display root exists: ready removes the load screen
    EXPECT_EQ(main.loadScreen(), nullptr);
    EXPECT_TRUE(controller->built_game);
}

TEST_F(LogicFixture, DeactivationRetriesTheApplicationRecordFlush) {
    std::filesystem::path data = dir.path() / "data";
    stage.dataDir = data;
    Main main(stage);
    std::vector<std::string> reports;
    main.app().reportError = [&](const std::string& m) { reports.push_back(m); };
    main.firstFrame();
    std::filesystem::remove_all(data);
    // A plain file now stands where the data directory was, so the write below cannot create
    // anything under it and is reported.
    test::writeFile(data, "x");
    main.app().data->write();
    ASSERT_EQ(reports.size(), 1u);
    stage.deactivate();
    // Still blocked, the retry on deactivation fails too, and its report is the evidence that it
    // was made.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].substr(reports[1].size() - 2), "#7");
}

// Quitting gives the pending settings and every store whose last flush failed one last try.
TEST_F(LogicFixture, QuitFlushesEveryStoreWithUnwrittenValues) {
    namespace fs = std::filesystem;
    Main main(stage);
    main.firstFrame();
    runTasks();
    ASSERT_NE(main.logic(), nullptr);
    ASSERT_NE(main.utils().store, nullptr);
    // No frame runs after this, so the value is still pending in the controller when flushStores
    // is called.
    main.logic()->setSo("control_mode", "1");
    const std::string facade = "kvdata_" + main.utils().config["gameid"].get<std::string>();
    std::vector<fs::path> blocked = {dir.path() / "kelvoraultimate.json.tmp",
                                     dir.path() / (facade + ".json.tmp")};
    // A directory that is not empty, under the temporary file's name, makes each flush fail.
    for (const auto& tmp : blocked) fs::create_directories(tmp / "in-the-way");
    main.app().data->playerId = "p1";
    main.app().data->write();
    main.utils().store->set("deniedversion", 130);
    ASSERT_TRUE(main.app().data->notFlushed);
    ASSERT_TRUE(main.utils().store->notFlushed());
    for (const auto& tmp : blocked) fs::remove_all(tmp);

    main.flushStores();
    // Opening the stores afresh reads what reached the disk, not the values held in memory.
    EXPECT_EQ(Store::open(dir.path(), "game")->get("control_mode")->get<std::string>(), "1");
    EXPECT_EQ(*Store::open(dir.path(), "kelvoraultimate")->get("playerId"), "p1");
    EXPECT_FALSE(main.app().data->notFlushed);
    EXPECT_FALSE(main.utils().store->notFlushed());
    EXPECT_EQ(*Store::open(dir.path(), facade)->get("deniedversion"), 130);
}

} // namespace kv
