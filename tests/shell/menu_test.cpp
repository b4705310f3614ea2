// Menu data of both programs and the list the menu bar is built from.
#include "fake_platform.h"
#include "menu.h"
#include "shell.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {
struct Entry {
    int item;
    const char* text;
};

void expectEntries(const std::vector<std::string>& texts, const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        EXPECT_EQ(texts.at(static_cast<size_t>(e.item)), e.text) << e.item;
}
} // namespace

TEST(Menu, LumetraItemNumbers) {
    std::vector<std::string> t = readMenuData(LUMETRA_MENU_DATA);
    ASSERT_EQ(t.size(), 81u);
    expectEntries(t, {{0, "DESK |"},
                      {1, "&Quit"},
                      {2, "----------"},
                      {3, "&Info"},
                      {4, "&Autor"},
                      {5, ""},
                      {6, "EXPERIMENT |"},
                      {7, "&1 freies Experimentieren"},
                      {8, "&2 Polarisator und Analysator"},
                      {9, "&3 Reproduzierbarkeit quantenphyikalischer Messungen"},
                      {10, "&4 Messung der Polarisation vor einem Polarisator"},
                      {11, "&5 objektive Un-be-stimmtheit"},
                      {12, "&6 Quantenauslöscher"},
                      {13, "&7 Komplementarität"},
                      {14, ""},
                      {15, "FUNKTION |"},
                      {16, "&Reset"},
                      {17, "-------------"},
                      {18, "&Schneckentempo"},
                      {19, "&Normal"},
                      {20, "&Düsentrieb"},
                      {21, "&Photonenbild ein/aus"},
                      {22, "&Ton ein/aus"},
                      {23, ""},
                      {24, "HILFE |"},
                      {25, "&Theorie"},
                      {26, "&Bedienung"},
                      {27, "-------------"},
                      {28, "&Un-be-stimmtheit"},
                      {29, "&Komplementarität"},
                      {30, "&Reproduzierbar"},
                      {31, ""},
                      {32, ""}});
}

TEST(Menu, SplitlabItemNumbers) {
    std::vector<std::string> t = readMenuData(SPLITLAB_MENU_DATA);
    expectEntries(t, {{0, "DESK |"},
                      {1, "&Quit"},
                      {2, "----------"},
                      {3, "&Info"},
                      {4, "&Autor"},
                      {5, ""},
                      {6, "EXPERIMENT |"},
                      {7, "&1 Wellen am Strahlteiler"},
                      {8, "&2 Hypothese für Photonen"},
                      {9, "&3 Experiment mit Photonen"},
                      {10, "&4 Experiment wiederholen"},
                      {11, "&5 Grangier-Experiment"},
                      {12, ""},
                      {13, "HILFE |"},
                      {14, "&Theorie"},
                      {15, "&Bedienung"},
                      {16, "-------------"},
                      {17, "&Energieanzeige ein/aus"},
                      {18, ""},
                      {19, ""}});
}

TEST(Menu, EveryMenuEndsWithOneEmptyStringAndTheBarWithTwo) {
    for (const auto* data : {&LUMETRA_MENU_DATA, &SPLITLAB_MENU_DATA}) {
        std::vector<std::string> t = readMenuData(*data);
        int menus = 0;
        size_t i = 0;
        while (i + 1 < t.size() && !(t[i].empty() && t[i + 1].empty())) {
            ASSERT_TRUE(t[i].size() > 2 && t[i].ends_with(" |")) << "menu title at " << i;
            ++menus;
            ++i;
            while (!t[i].empty()) {
                EXPECT_FALSE(t[i].ends_with(" |")) << i;
                EXPECT_NE(t[i], "*");
                ++i;
            }
            ++i; // the empty string that ends the menu
        }
        EXPECT_EQ(menus, data == &LUMETRA_MENU_DATA ? 4 : 3);
        EXPECT_TRUE(t[i].empty() && t[i - 1].empty());
    }
}

TEST(Menu, MalformedDataStopsAtTheEndOfTheList) {
    std::vector<std::string> t = readMenuData({"A |", "x", "*", ""});
    EXPECT_EQ(t[0], "A |");
    EXPECT_EQ(t[1], "x");
    EXPECT_EQ(t[2], "");
    EXPECT_EQ(t.size(), 81u);
}

TEST(Menu, BuildMenuInstallsTheListAndClearsTheWindow) {
    FakePlatform fake;
    Shell shell(fake, Program::Splitlab);
    fake.setColour(0x123456);
    fake.filledRectangle(0, 0, 100, 100);
    fake.setBackground(0xEEA833);
    shell.buildMenu(SPLITLAB_MENU_DATA);
    EXPECT_EQ(fake.installedMenu, shell.menuTexts);
    EXPECT_EQ(shell.menuTexts[11], "&5 Grangier-Experiment");
    EXPECT_EQ(fake.pixel(50, 50), 0xEEA833u);
}
