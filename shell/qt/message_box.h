// The modal message box of the laboratories: its look, lines and captions separated by "|".
#pragma once

#include "platform.h"

#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace lab {

// Shows the box over `parent`, keeps all input away from the rest of the program until it
// is answered, and returns the number, from 1, of the pressed button. A default button
// beyond the captions selects the last one; a box closed without a button (Escape, its
// close button, a close request of `parent`) answers with its default button.
int showMessageBox(QWidget* parent, BoxStyle style, const std::string& text, int defaultButton,
                   const std::string& captions);

// Marks a top-level window (set to true) whose input the boxes and dialogs leave alone: one
// that keeps to itself, such as the chart window, stays usable while a box is open.
inline constexpr const char* OWN_INPUT_PROPERTY = "labOwnInput";

// Shows a dialog over `owner` as the message box is shown: input kept away from the rest of
// the program, a close request of `owner` ending the dialog (rejected) and still reaching
// `owner`. Returns once the dialog is finished.
void runGuarded(QDialog& dialog, QWidget* owner);

// The answer of a box that is closed without a button.
int defaultAnswer(int defaultButton, const std::string& captions);

} // namespace lab
