// The title screen of a laboratory, drawn from its description, and the pause prompt that
// ends it.
#pragma once

namespace lab {

// Text row of the pause prompt: promptRowFactor × row / 3, rounded to the nearest integer.
int promptRow(double promptRowFactor, int row);

inline constexpr int PROMPT_COLUMN = 73;
inline constexpr int TITLE_PROMPT_ROW = 25;
inline constexpr const char* PROMPT_TEXT = "Weiter ?  <RETURN>";
inline constexpr const char* TITLE_FONT = "times";

} // namespace lab
