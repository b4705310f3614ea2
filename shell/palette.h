// The shared colour palette of both programs, 24-bit values in blue-green-red order.
#pragma once

#include "platform.h"

namespace lab {

inline constexpr Colour PROMPT_BLUE = 0xEEA833;
inline constexpr Colour WHITE = 0xFFFFFF;
inline constexpr Colour BLACK = 0x000000;
inline constexpr Colour AZURE = 0xFF9900;
inline constexpr Colour RED = 0x0000FF;
inline constexpr Colour YELLOW = 0x00FFFF;
inline constexpr Colour MAGENTA = 0xFF00FF;
inline constexpr Colour LIGHT_BLUE = 0xFFCC99;
inline constexpr Colour LIGHT_GREEN = 0xCCFF95;
inline constexpr Colour ROYAL_BLUE = 0xFF6633;
inline constexpr Colour ORANGE_RED = 0x3366FF;
inline constexpr Colour BLUE = 0xFF0000;
// Author lines of the title screen.
inline constexpr Colour DARK_NAVY = 0x640000;

} // namespace lab
