// Menu data of both programs and its reading into the list the menu bar is built from.
#pragma once

#include <string>
#include <vector>

namespace lab {

// The menu definitions as written: "TITLE |" opens a menu, "*" closes it and is followed by
// one empty string, "ende" ends the list.
extern const std::vector<std::string> LUMETRA_MENU_DATA;
extern const std::vector<std::string> SPLITLAB_MENU_DATA;

inline constexpr int MENU_TEXT_SLOTS = 81; // menuTexts 0..80

// Reads menu data into menuTexts: every menu's entries end with one empty string, the whole
// list with two. The item number of an entry is its index in the result.
std::vector<std::string> readMenuData(const std::vector<std::string>& menuData);

} // namespace lab
