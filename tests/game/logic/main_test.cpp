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
    test::writeFile(data, "x");
    main.app().data->write();
    ASSERT_EQ(reports.size(), 1u);
    stage.deactivate();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].substr(reports[1].size() - 2), "#7");
}

} // namespace kv
