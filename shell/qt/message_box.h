// The modal message box of the laboratories: its look, lines and captions separated by "|".
#pragma once

#include "platform.h"

#include <string>
#include <vector>

class QWidget;

namespace lab {

// Shows the box over `parent`, keeps all input away from the rest of the program until it
// is answered, and returns the number, from 1, of the pressed button. A default button
// beyond the captions selects the last one; a box closed without a button (Escape, its
// close button, a close request of `parent`) answers with its default button.
int showMessageBox(QWidget* parent, BoxStyle style, const std::string& text, int defaultButton,
                   const std::string& captions);

// The answer of a box that is closed without a button.
int defaultAnswer(int defaultButton, const std::string& captions);

} // namespace lab
