// Layout grid arithmetic and the layout state of the shell.
#include "fake_platform.h"
#include "layout.h"
#include "shell.h"

#include <gtest/gtest.h>

using namespace lab;

TEST(Layout, GridScaleTruncatesTheExactProduct) {
    struct Case {
        int v, size, grid, expected;
    };
    const Case cases[] = {
        {50, 1024, 1024, 50},  {1023, 1024, 1024, 1023}, {719, 719, 719, 719},
        {50, 800, 1024, 39},   {1, 1023, 1024, 0},       {1, 640, 1024, 0},
        {-50, 800, 1024, -39}, {-1, 800, 1024, 0},       {32767, 4000, 1024, 127996},
        {100, 1920, 320, 600}, {12, 719, 200, 43},       {-32768, 1024, 1024, -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridScale(c.v, c.size, c.grid), c.expected)
            << c.v << " x " << c.size << " / " << c.grid;
}

TEST(Layout, ShellReadsTheClientSizeAtEveryCall) {
    FakePlatform fake(1024, 719);
    Shell shell(fake, Program::Lumetra);
    for (int v : {0, 1, 50, 719, 1024}) {
        EXPECT_EQ(shell.gridX(v), v);
        EXPECT_EQ(shell.gridY(v), v);
    }
    fake.canvas().resize(800, 600);
    EXPECT_EQ(shell.gridX(50), 39);
    EXPECT_EQ(shell.gridY(719), 600);
    EXPECT_EQ(shell.gridY(12), 10);
}

TEST(Layout, InitLayoutStoresSizeAndPromptRowFactor) {
    FakePlatform fake(1024, 719);
    Shell lumetra(fake, Program::Lumetra);
    Shell splitlab(fake, Program::Splitlab);
    lumetra.initLayout();
    splitlab.initLayout();
    EXPECT_EQ(lumetra.storedClientWidth, 1024);
    EXPECT_EQ(lumetra.storedClientHeight, 719);
    EXPECT_DOUBLE_EQ(lumetra.promptRowFactor, 1.0);
    EXPECT_DOUBLE_EQ(splitlab.promptRowFactor, 719.0 / 200);
    EXPECT_EQ(splitlab.gridX(320), 1024);
    EXPECT_EQ(splitlab.gridX(4), 12);

    // A later resize leaves the stored values until the layout is initialised again.
    fake.canvas().resize(640, 480);
    EXPECT_EQ(lumetra.storedClientWidth, 1024);
    lumetra.initLayout();
    EXPECT_EQ(lumetra.storedClientWidth, 640);
    EXPECT_DOUBLE_EQ(lumetra.promptRowFactor, 480.0 / 719);
}
