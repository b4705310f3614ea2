// The test platform itself, and the random source both platforms use: the rest of the
// suite relies on their timing and delivery rules.
#include "fake_platform.h"
#include "random.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

using namespace lab;

TEST(FakePlatform, MenuSelectionsWaitForProcessEvents) {
    FakePlatform fake;
    std::vector<int> delivered;
    fake.setMenuHandler([&](int item) { delivered.push_back(item); });
    fake.scriptMenu(100, 3);
    fake.scriptMenu(100, 4);
    fake.wait(500);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(fake.nextKey(), "");
    fake.processEvents();
    EXPECT_EQ(delivered, (std::vector<int>{3, 4}));
}

TEST(FakePlatform, WaitsAdvanceTheVirtualClockAndEndOnClose) {
    FakePlatform fake;
    fake.wait(275);
    EXPECT_EQ(fake.now(), 275);
    fake.scriptClose(1000);
    fake.wait(3297);
    EXPECT_TRUE(fake.closeRequested());
    EXPECT_EQ(fake.now(), 1000);
}

TEST(FakePlatform, MouseSpansAndKeys) {
    FakePlatform fake;
    fake.scriptMouse(100, 200, MOUSE_RIGHT);
    fake.scriptMouse(150, 160, MOUSE_BOTH);
    fake.scriptKey(300, "a");
    EXPECT_EQ(fake.mouseButtons(), MOUSE_NONE);
    fake.wait(120);
    EXPECT_EQ(fake.mouseButtons(), MOUSE_RIGHT);
    fake.wait(35);
    EXPECT_EQ(fake.mouseButtons(), MOUSE_BOTH);
    fake.wait(100);
    EXPECT_EQ(fake.mouseButtons(), MOUSE_NONE);
    EXPECT_EQ(fake.nextKey(), "");
    fake.waitForInput(10'000); // sleeps until the key arrives
    EXPECT_EQ(fake.now(), 300);
    EXPECT_EQ(fake.nextKey(), "a");
    EXPECT_EQ(fake.nextKey(), "");
}

TEST(FakePlatform, WaitForUserEndsOnKeyOrButtonAndConsumesTheKey) {
    lab::testing::ShellOnFake s;
    FakePlatform& fake = s.fake;
    Shell& shell = s.shell;
    fake.scriptKey(2000);
    shell.waitForUser();
    EXPECT_EQ(fake.now(), 2000);
    EXPECT_EQ(fake.nextKey(), "");

    fake.scriptMouse(3000, 3100, MOUSE_LEFT);
    shell.waitForUser();
    EXPECT_EQ(fake.now(), 3000);
    // A button still held ends the next wait at once.
    shell.waitForUser();
    EXPECT_EQ(fake.now(), 3000);
}

TEST(FakePlatform, BoxesAreAnsweredFromTheQueueThenWithTheDefault) {
    FakePlatform fake;
    fake.answerBoxes({2});
    EXPECT_EQ(fake.messageBox(BoxStyle::TEXT_PAGE, "| a| b", 1, "x|y"), 2);
    EXPECT_EQ(fake.messageBox(BoxStyle::TEXT_PAGE, "| a", 2, "OK"),
              1); // default beyond the buttons
    EXPECT_EQ(fake.messageBox(BoxStyle::CHOICE, "q", 2, "x|y"), 2);
    ASSERT_EQ(fake.boxes.size(), 3u);
    EXPECT_EQ(fake.boxes[0].lines(), (std::vector<std::string>{"", " a", " b"}));
    EXPECT_EQ(fake.boxes[0].buttons(), (std::vector<std::string>{"x", "y"}));
}

struct PollCase {
    const char* name;
    void (*poll)(FakePlatform&);
};

class FakePlatformPolling : public ::testing::TestWithParam<PollCase> {};

TEST_P(FakePlatformPolling, ALoopThatNeverLetsTimePassIsStopped) {
    FakePlatform fake;
    EXPECT_THROW(
        {
            for (;;) GetParam().poll(fake);
        },
        std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, FakePlatformPolling,
    ::testing::Values(PollCase{"ProcessEvents", [](FakePlatform& f) { f.processEvents(); }},
                      PollCase{"NextKey", [](FakePlatform& f) { f.nextKey(); }},
                      PollCase{"WaitZero", [](FakePlatform& f) { f.wait(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FakePlatform, AWaitSeesACloseRequestDueNowAtOnce) {
    FakePlatform fake;
    fake.wait(100);
    fake.scriptClose(100);
    fake.wait(200);
    EXPECT_TRUE(fake.closeRequested());
    EXPECT_EQ(fake.now(), 100);
}

TEST(FakePlatform, ObserversSeeTextsSquaresAndMenuItems) {
    FakePlatform fake(64, 48);
    std::vector<std::string> seen;
    fake.onText = [&](double x, double y, const std::string& text) {
        seen.push_back("text " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                       text);
    };
    fake.onSave = [&](int left, int top, const ScreenImage& image) {
        seen.push_back("save " + std::to_string(left) + " " + std::to_string(top) + " " +
                       std::to_string(image.width));
    };
    fake.onPut = [&](int x, int y, const ScreenImage& image) {
        seen.push_back("put " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(image.width));
    };
    fake.onMenu = [&](int item) { seen.push_back("menu " + std::to_string(item)); };
    fake.setMenuHandler([&](int item) { seen.push_back("handler " + std::to_string(item)); });
    fake.text(3, 4, "Z");
    ScreenImage image = fake.saveImage(12, 10, 2, 5); // corners in any order
    fake.putImage(2, 5, image);
    fake.scriptMenu(0, 7);
    fake.processEvents();
    const std::vector<std::string> expected = {"text 3 4 Z", "save 2 5 11", "put 2 5 11", "menu 7",
                                               "handler 7"};
    EXPECT_EQ(seen, expected);
}

TEST(FakePlatform, RestartForgetsTheWindowOfTheProgramBefore) {
    FakePlatform fake(200, 100);
    bool handled = false;
    fake.setMenuHandler([&](int) { handled = true; });
    fake.applySlider({"cmd", "&Amplitude", 0, 0, 10, 50});
    fake.wait(10);
    fake.scriptKey(10, "a");
    fake.scriptMenu(10, 3);
    fake.scriptMouse(10, 1000, MOUSE_BOTH);
    fake.scriptClose(10);
    fake.answerBoxes({2});
    fake.advance(0);
    fake.scriptClose(20);
    fake.restart();
    EXPECT_FALSE(fake.closeRequested());
    EXPECT_EQ(fake.nextKey(), "");
    EXPECT_EQ(fake.mouseButtons(), MOUSE_NONE);
    EXPECT_TRUE(fake.sliders.empty());
    fake.processEvents();
    EXPECT_FALSE(handled);
    EXPECT_EQ(fake.messageBox(BoxStyle::TEXT_PAGE, "| a", 1, "x|y"), 1);
    fake.wait(20); // the close scripted for the program before does not come
    EXPECT_FALSE(fake.closeRequested());
    EXPECT_EQ(fake.now(), 30); // the clock goes on
    EXPECT_EQ(fake.clientWidth(), 200);
}

TEST(FakePlatform, APictureChangedOnDiskIsDecodedAgain) {
    namespace fs = std::filesystem;
    auto drawn = [](FakePlatform& fake, const std::string& name) {
        fake.drawPicture(fake.loadPicture(name), 0, 0, 40, 40);
        std::vector<Colour> pixels;
        for (int y = 0; y < 40; y += 5)
            for (int x = 0; x < 40; x += 5) pixels.push_back(fake.pixel(x, y));
        return pixels;
    };
    FakePlatform reference(40, 40);
    const auto portrait = drawn(reference, "forscher1.bmp");
    const auto apparatus = drawn(reference, "koinz.gif");
    ASSERT_NE(portrait, apparatus);

    const fs::path folder = fs::temp_directory_path() / "fake_platform_test_pictures";
    fs::create_directories(folder);
    FakePlatform fake(40, 40);
    fake.assetFolder = folder.string();
    const fs::path assets = reference.assetFolder;
    fs::copy_file(assets / "koinz.gif", folder / "bild", fs::copy_options::overwrite_existing);
    EXPECT_EQ(drawn(fake, "bild"), apparatus);
    fs::copy_file(assets / "forscher1.bmp", folder / "bild", fs::copy_options::overwrite_existing);
    EXPECT_EQ(drawn(fake, "bild"), portrait);
    fs::remove_all(folder);
}

TEST(RandomSource, ReseedsInOneClockTickStayIndependent) {
    RandomSource random(7);
    std::set<double> seen;
    // Two seeds from the same clock reading before every draw, as the photon step does.
    const int draws = 20000;
    double sum = 0, sumProducts = 0, previous = 0;
    for (int i = 0; i < draws; ++i) {
        random.mixIn(42);
        random.mixIn(42);
        double u = random.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        seen.insert(u);
        sum += u;
        if (i > 0) sumProducts += u * previous;
        previous = u;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(draws));
    double mean = sum / draws;
    EXPECT_NEAR(mean, 0.5, 0.01);
    // Lag-one correlation of independent uniforms is 0, with σ ≈ 1/√n.
    double covariance = sumProducts / (draws - 1) - mean * mean;
    EXPECT_NEAR(covariance / (1.0 / 12), 0.0, 4.0 / std::sqrt(draws));
}
