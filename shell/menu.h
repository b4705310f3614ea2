// The menu data's reading into the list the menu bar is built from, and the DESK menu that
// the shell puts before every laboratory's menus.
#pragma once

#include <string>
#include <vector>

namespace lab {

// "TITLE |" opens a menu, "*" closes it and is followed by one empty string.
extern const std::vector<std::string> DESK_MENU_DATA;

// The item numbers of the DESK entries. The shell carries out Quit and Autor itself; Info is
// the laboratory's.
inline constexpr int DESK_QUIT = 1;
inline constexpr int DESK_INFO = 3;
inline constexpr int DESK_AUTHOR = 4;

inline constexpr int MENU_TEXT_SLOTS = 81; // menuTexts 0..80

// Reads menu data into menuTexts: every menu's entries end with one empty string, the whole
// list with two. The item number of an entry is its index in the result.
std::vector<std::string> readMenuData(const std::vector<std::string>& menuData);

} // namespace lab
