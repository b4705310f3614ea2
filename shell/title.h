// The title screen of a laboratory, drawn from its description, and the pause prompt that
// ends it.
#pragma once

namespace lab {

// Text row of the pause prompt: promptRowFactor × row / 3, rounded to the nearest integer,
// counted in cells of a font that has grown by `fontGrowth` from its size at the design
// grid. The row is divided by that growth: cells that grow with the window already carry the
// prompt down with it, and counting more of them as well would put it below its place (in a
// large window, over the author's lines).
int promptRow(double promptRowFactor, int row, double fontGrowth = 1);

inline constexpr int PROMPT_COLUMN = 73;
inline constexpr int TITLE_PROMPT_ROW = 25;
inline constexpr const char* PROMPT_TEXT = "Weiter ?  <RETURN>";
inline constexpr const char* TITLE_FONT = "times";

} // namespace lab
