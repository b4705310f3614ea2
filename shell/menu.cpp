#include "menu.h"

namespace lab {

// The menus as they read, a group of entries a line.
// clang-format off
const std::vector<std::string> LUMETRA_MENU_DATA = {
    "DESK |", "&Quit", "----------", "&Info", "&Autor", "*", "",
    "EXPERIMENT |", "&1 freies Experimentieren", "&2 Polarisator und Analysator",
    "&3 Reproduzierbarkeit quantenphyikalischer Messungen",
    "&4 Messung der Polarisation vor einem Polarisator", "&5 objektive Un-be-stimmtheit",
    "&6 Quantenauslöscher", "&7 Komplementarität", "*", "",
    "FUNKTION |", "&Reset", "-------------", "&Schneckentempo", "&Normal", "&Düsentrieb",
    "&Photonenbild ein/aus", "&Ton ein/aus", "*", "",
    "HILFE |", "&Theorie", "&Bedienung", "-------------", "&Un-be-stimmtheit",
    "&Komplementarität", "&Reproduzierbar", "*", "",
    "ende"};

const std::vector<std::string> SPLITLAB_MENU_DATA = {
    "DESK |", "&Quit", "----------", "&Info", "&Autor", "*", "",
    "EXPERIMENT |", "&1 Wellen am Strahlteiler", "&2 Hypothese für Photonen",
    "&3 Experiment mit Photonen", "&4 Experiment wiederholen", "&5 Grangier-Experiment", "*", "",
    "HILFE |", "&Theorie", "&Bedienung", "-------------", "&Energieanzeige ein/aus", "*", "",
    "ende"};
// clang-format on

std::vector<std::string> readMenuData(const std::vector<std::string>& menuData) {
    std::vector<std::string> menuTexts(MENU_TEXT_SLOTS);
    int i = -1;
    size_t next = 0;
    do {
        ++i;
        if (i >= MENU_TEXT_SLOTS || next >= menuData.size()) break; // malformed data ends it
        menuTexts[static_cast<size_t>(i)] = menuData[next++];
        if (menuTexts[static_cast<size_t>(i)] == "*") --i; // the following "" takes its place
    } while (i < 0 || menuTexts[static_cast<size_t>(i)] != "ende");
    if (i >= 0 && i < MENU_TEXT_SLOTS) menuTexts[static_cast<size_t>(i)] = "";
    return menuTexts;
}

} // namespace lab
