// Start-up sequence, main loop, shutdown and menu dispatch of the polarizer laboratory.
#include "fake_platform.h"
#include "lumetra.h"

#include <gtest/gtest.h>

#include <utility>

using namespace lab;
using namespace lab::lumetra_menu;

namespace {

// Presses Return often enough to get through the three waits of the start-up.
void passStartUp(FakePlatform& fake) {
    for (int t : {100, 200, 300}) fake.scriptKey(t);
}

int dispatch(Lumetra& lab, int item) {
    lab.shell.Win_0_MenuEvent(item);
    return item;
}

} // namespace

TEST(LumetraStartUp, RunsItsStepsInOrderAndEndsOnQuit) {
    FakePlatform fake;
    Lumetra lab(fake);
    passStartUp(fake);
    fake.scriptMenu(5000, QUIT);
    lab.run();

    EXPECT_EQ(fake.windowTitle, "LUMETRA  -  PHOTONEN BEI POLARISATOREN                          ");
    EXPECT_EQ(fake.windowTitle.size(), 64u);
    EXPECT_EQ(fake.requestedClientSize, (std::pair{1024, 719}));
    EXPECT_EQ(fake.installedMenu, lab.shell.menuTexts);
    EXPECT_FALSE(fake.windowOpen); // shut down
    EXPECT_EQ(lab.shell.quitMark, "*");
    EXPECT_GE(fake.now(), 5000);
    EXPECT_LT(fake.now(), 5200);

    // Title screen prompt, notice box, start picture, Info page, in this order.
    ASSERT_GE(fake.boxes.size(), 2u);
    EXPECT_EQ(fake.boxes[0].style, BoxStyle::NOTICE);
    EXPECT_EQ(fake.boxes[0].text, " Beenden nur mit QUIT!||| Mit beiden Maustasten gleichzeitig| "
                                  "unterbrechen Sie jede Funktion !||");
    EXPECT_EQ(fake.boxes[0].captions, " OK ");
    EXPECT_EQ(fake.boxes[0].defaultButton, 1);
    EXPECT_EQ(fake.boxes[1].style, BoxStyle::TEXT_PAGE);
    EXPECT_EQ(fake.boxes[1].lines().at(1),
              " Es geht um das Verhalten von Photonen an Polarisatoren.");
    EXPECT_GE(fake.boxes[0].timeMs, 100); // after the prompt was answered
    EXPECT_GE(fake.boxes[1].timeMs, 200); // after the start picture was answered
    ASSERT_FALSE(fake.pictureLoads.empty());
    EXPECT_EQ(fake.pictureLoads.back().name, "lumetra1.gif");
    auto prompt = std::find(fake.texts.begin(), fake.texts.end(), "Weiter ?  <RETURN>");
    EXPECT_NE(prompt, fake.texts.end());
}

TEST(LumetraStartUp, ClearsToTheLaboratoryBackgroundAfterTheInfoPage) {
    FakePlatform fake;
    Lumetra lab(fake);
    passStartUp(fake);
    fake.scriptMenu(1000, QUIT);
    lab.run();
    EXPECT_EQ(fake.pixel(512, 360), LIGHT_BLUE);
    EXPECT_EQ(fake.pixel(3, 700), LIGHT_BLUE);
    EXPECT_EQ(lab.tempo, 5.0);
    EXPECT_EQ(lab.photonPicture, 1);
    EXPECT_EQ(lab.experimentMode, 0);
}

TEST(LumetraStartUp, CloseRequestEndsTheProgramFromAnyWait) {
    for (int closeAt : {50, 150, 250, 4000}) {
        FakePlatform fake;
        Lumetra lab(fake);
        passStartUp(fake);
        fake.scriptClose(closeAt);
        lab.run();
        EXPECT_FALSE(fake.windowOpen) << closeAt;
        EXPECT_LT(fake.now(), closeAt + 100) << closeAt;
        EXPECT_TRUE(lab.shell.quitMark.empty());
    }
}

TEST(LumetraMenu, EveryCommandSeedsCountsAndClearsTheInterruptFlag) {
    FakePlatform fake;
    Lumetra lab(fake);
    lab.interruptFlag = -1;
    dispatch(lab, 99);
    EXPECT_EQ(lab.shell.menuEventCount, 1);
    EXPECT_EQ(lab.interruptFlag, 0);
    dispatch(lab, THEORY);
    EXPECT_EQ(lab.interruptFlag, -1.0);
    EXPECT_EQ(lab.shell.menuEventCount, 2);
    dispatch(lab, SNAIL);
    EXPECT_EQ(lab.interruptFlag, 0);
}

// Found by the soak: experiment entries queued behind "&Quit" set up their experiments,
// and their pauses held the window open well after the quit.
TEST(LumetraMenu, SelectionsQueuedBehindQuitAreNotCarriedOut) {
    struct Case {
        const char* name;
        int item;
    };
    for (Case c : {Case{"experiment", EXP5}, Case{"reset", RESET}, Case{"speed", JET},
                   Case{"info", INFO}, Case{"picture", PICTURE}}) {
        FakePlatform fake;
        Lumetra lab(fake);
        dispatch(lab, QUIT);
        dispatch(lab, c.item);
        EXPECT_EQ(lab.shell.menuEventCount, 1) << c.name;
        EXPECT_EQ(lab.experimentMode, 0) << c.name;
        EXPECT_EQ(lab.tempo, 5.0) << c.name;
        EXPECT_EQ(lab.photonPicture, 1) << c.name;
        EXPECT_FALSE(lab.slidersExist) << c.name;
        EXPECT_TRUE(fake.boxes.empty()) << c.name;
        EXPECT_EQ(fake.now(), 0) << c.name;
    }
}

TEST(LumetraMenu, SwitchesAndSpeeds) {
    FakePlatform fake;
    Lumetra lab(fake);
    struct Case {
        int item;
        double tempo;
    };
    for (Case c : {Case{JET, 0.05}, Case{NORMAL, 1.0}, Case{SNAIL, 5.0}}) {
        dispatch(lab, c.item);
        EXPECT_EQ(lab.tempo, c.tempo) << c.item;
    }
    dispatch(lab, PICTURE);
    EXPECT_EQ(lab.photonPicture, -1);
    dispatch(lab, PICTURE);
    EXPECT_EQ(lab.photonPicture, 1);
    dispatch(lab, SOUND);
    EXPECT_EQ(lab.soundSwitch, 1.0);
    dispatch(lab, SOUND);
    EXPECT_EQ(lab.soundSwitch, -1.0);
    dispatch(lab, QUIT);
    EXPECT_EQ(lab.shell.quitMark, "*");
    dispatch(lab, QUIT);
    EXPECT_EQ(lab.shell.quitMark, "*");
}

TEST(LumetraMenu, DeskAndHelpEntriesOpenTheirPages) {
    struct Case {
        int item;
        BoxStyle style;
        const char* secondLine;
    };
    const Case cases[] = {
        {INFO, BoxStyle::TEXT_PAGE, " Es geht um das Verhalten von Photonen an Polarisatoren."},
        {THEORY, BoxStyle::TEXT_PAGE, " Es geht um das Verhalten von Photonen an Polarisatoren."},
        {OPERATION, BoxStyle::TEXT_PAGE,
         " - Sie können jede Funktion mit beiden Maustasten gemeinsam unterbrechen!"},
        {INDETERMINACY, BoxStyle::TEXT_PAGE, " Be-stimmtheit / Un-be-stimmtheit"},
        {COMPLEMENTARITY, BoxStyle::TEXT_PAGE,
         " Eine Messgröße ist ohne eine Messung i.A. un-be-stimmt. Durch eine "},
        {REPRODUCIBLE, BoxStyle::TEXT_PAGE,
         " Vernünftige Messungen müssen reproduzierbar sein. Sonst kann man"},
        {AUTHOR, BoxStyle::AUTHOR, nullptr},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        Lumetra lab(fake);
        fake.scriptKey(10);
        dispatch(lab, c.item);
        ASSERT_EQ(fake.boxes.size(), 1u) << c.item;
        EXPECT_EQ(fake.boxes[0].style, c.style) << c.item;
        if (c.secondLine)
            EXPECT_EQ(fake.boxes[0].lines().at(1), c.secondLine) << c.item;
        else
            EXPECT_EQ(fake.boxes[0].lines().at(0), "Programmautor:     ");
    }
}

TEST(LumetraMenu, InfoWaitsForTheUserAndClearsTheWindow) {
    FakePlatform fake;
    Lumetra lab(fake);
    fake.setBackground(LIGHT_BLUE);
    fake.setColour(RED);
    fake.filledRectangle(0, 0, 500, 500);
    fake.scriptKey(700);
    dispatch(lab, INFO);
    EXPECT_EQ(fake.now(), 700);
    EXPECT_EQ(fake.pixel(100, 100), LIGHT_BLUE);
}

TEST(LumetraMenu, QuitDuringTheWaitForAnExperimentEndsTheLoop) {
    FakePlatform fake;
    Lumetra lab(fake);
    fake.scriptMenu(3000, QUIT);
    lab.labLoop();
    EXPECT_EQ(lab.shell.quitMark, "*");
    EXPECT_LT(fake.now(), 3100);
}
