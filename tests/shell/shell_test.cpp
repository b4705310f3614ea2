// The shell's start-up, main loop, menu handler and shutdown, with the laboratory's steps
// where the description and the interface put them.
#include "alerts.h"
#include "menu.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace lab;
using lab::testing::ShellOnFake;

namespace {

std::vector<std::string> without(std::vector<std::string> calls, const std::string& name) {
    std::erase(calls, name);
    return calls;
}

} // namespace

TEST(ShellRun, StartsUpWithTheDescriptionRunsThePassesAndShutsDown) {
    ShellOnFake s;
    s.fake.scriptKey(100); // the title screen's prompt
    s.laboratory.onPass = [&] { s.fake.waitForInput(50); };
    s.fake.scriptMenu(1000, DESK_QUIT);
    s.shell.run();

    EXPECT_EQ(s.fake.requestedClientSize, (std::pair{640, 480}));
    EXPECT_EQ(s.fake.windowTitle, "TEST      ");
    EXPECT_FALSE(s.fake.windowOpen);
    EXPECT_EQ(s.fake.installedMenu, s.shell.menuTexts);
    EXPECT_EQ(s.shell.menuTexts.at(6), "PROBE |");
    EXPECT_EQ(s.fake.canvas().background(), LIGHT_GREEN);
    ASSERT_EQ(s.fake.boxes.size(), 1u);
    EXPECT_EQ(s.fake.boxes[0].text, STARTUP_NOTICE);
    EXPECT_EQ(s.fake.boxes[0].timeMs, 100);
    // The laboratory's start values, its start pictures after the notice, passes of the main
    // loop until Quit, then its pictures before the shell's.
    const std::vector<std::string> calls = s.laboratory.calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "values");
    EXPECT_EQ(calls[1], "pictures");
    EXPECT_GT(std::count(calls.begin(), calls.end(), "pass"), 0);
    EXPECT_EQ(without(calls, "pass"), (std::vector<std::string>{"values", "pictures", "prepare 1",
                                                                "note 1", "admit 1", "release"}));
    EXPECT_EQ(s.fake.now(), 1000);
}

TEST(ShellRun, ReadsTheClientSizeOnlyAfterAskingForIt) {
    // The fake keeps the size the test gives it; the layout is taken from it.
    ShellOnFake s(800, 560, {320, 200});
    s.fake.scriptClose(10);
    s.shell.run();
    EXPECT_EQ(s.shell.storedClientWidth, 800);
    EXPECT_DOUBLE_EQ(s.shell.promptRowFactor, 560.0 / 200);
}

TEST(ShellRun, ACloseRequestDuringTheTitleScreenEndsTheProgramWithoutTheStartPictures) {
    ShellOnFake s;
    s.fake.scriptClose(300);
    s.shell.run();
    EXPECT_FALSE(s.fake.windowOpen);
    EXPECT_TRUE(s.fake.boxes.empty());
    EXPECT_EQ(s.laboratory.calls, (std::vector<std::string>{"values", "release"}));
    EXPECT_LT(s.fake.now(), 400);
}

TEST(ShellRun, TheMainLoopEndsAfterThePassThatSawTheCloseRequest) {
    ShellOnFake s;
    s.fake.scriptKey(100);
    int passes = 0;
    s.laboratory.onPass = [&] {
        ++passes;
        s.fake.wait(50);
    };
    s.fake.scriptClose(2000);
    s.shell.run();
    EXPECT_EQ(passes, (2000 - 100) / 50);
    EXPECT_EQ(s.fake.now(), 2000);
}

namespace {

struct CommandCase {
    const char* name;
    int item;
    bool admitted;
    std::vector<std::string> calls; // the laboratory's steps
    bool quits, showsAuthor;
};
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
class ShellCommand : public ::testing::TestWithParam<CommandCase> {};

} // namespace

// Every selection: the laboratory prepares, the shell seeds, the laboratory notes it, the
// shell counts it, the laboratory admits it; then Quit and Autor are the shell's, the other
// entries the laboratory's.
TEST_P(ShellCommand, GoesThroughTheStepsInOrder) {
    const CommandCase& c = GetParam();
    ShellOnFake s;
    s.laboratory.admits = c.admitted;
    int item = c.item;
    s.shell.Win_0_MenuEvent(item);
    EXPECT_EQ(s.laboratory.calls, c.calls);
    EXPECT_EQ(s.shell.menuEventCount, 1);
    EXPECT_EQ(s.shell.quitMark == "*", c.quits);
    EXPECT_EQ(s.fake.boxes.size(), c.showsAuthor ? 1u : 0u);
    if (c.showsAuthor) {
        EXPECT_EQ(s.fake.boxes[0].style, BoxStyle::AUTHOR);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, ShellCommand,
    ::testing::Values(
        CommandCase{"Quit", DESK_QUIT, true, {"prepare 1", "note 1", "admit 1"}, true, false},
        CommandCase{"Author", DESK_AUTHOR, true, {"prepare 4", "note 4", "admit 4"}, false, true},
        CommandCase{"InfoIsTheLaboratorys",
                    DESK_INFO,
                    true,
                    {"prepare 3", "note 3", "admit 3", "item 3"},
                    false,
                    false},
        CommandCase{
            "LaboratoryEntry", 7, true, {"prepare 7", "note 7", "admit 7", "item 7"}, false, false},
        CommandCase{"RefusedEntry", 7, false, {"prepare 7", "note 7", "admit 7"}, false, false},
        CommandCase{
            "RefusedQuit", DESK_QUIT, false, {"prepare 1", "note 1", "admit 1"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The laboratory notes a selection before the shell counts it, and admits it after.
TEST(ShellCommandOrder, CountsBetweenTheNoteAndTheAdmission) {
    struct Watching : lab::testing::TestLaboratory {
        Shell* shell = nullptr;
        std::vector<int> counts;
        void noteCommand(int item) override {
            counts.push_back(shell->menuEventCount);
            TestLaboratory::noteCommand(item);
        }
        bool admitCommand(int item) override {
            counts.push_back(shell->menuEventCount);
            return TestLaboratory::admitCommand(item);
        }
    };
    FakePlatform fake;
    const LabDescription description = lab::testing::testDescription();
    Watching laboratory;
    Shell shell(fake, description, laboratory);
    laboratory.shell = &shell;
    int item = 7;
    shell.Win_0_MenuEvent(item);
    item = 8;
    shell.Win_0_MenuEvent(item);
    EXPECT_EQ(laboratory.counts, (std::vector<int>{0, 1, 1, 2}));
}

TEST(ShellCommandOrder, SelectionsReachTheHandlerOnlyInsideProcessEvents) {
    ShellOnFake s;
    s.fake.scriptMenu(100, 7);
    s.fake.wait(500);
    EXPECT_TRUE(s.laboratory.calls.empty());
    s.fake.processEvents();
    EXPECT_EQ(s.laboratory.calls.back(), "item 7");
}

// A program that is to end carries out no more selections, and the laboratory sees none.
TEST(ShellCommandOrder, NoSelectionOnceTheProgramIsToEnd) {
    ShellOnFake quit;
    quit.shell.quitMark = "*";
    int item = 7;
    quit.shell.Win_0_MenuEvent(item);
    EXPECT_TRUE(quit.laboratory.calls.empty());
    EXPECT_EQ(quit.shell.menuEventCount, 0);

    ShellOnFake closed;
    closed.fake.scriptClose(0);
    closed.fake.advance(0);
    item = DESK_AUTHOR;
    closed.shell.Win_0_MenuEvent(item);
    EXPECT_TRUE(closed.laboratory.calls.empty());
    EXPECT_TRUE(closed.fake.boxes.empty());
}
