// The modal message box of the laboratories: style code, lines and captions separated by "|".
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace lab {

// Shows the box modally over `parent` and returns the number, from 1, of the pressed button.
// A default button beyond the captions selects the last one; a box closed without a button
// (Escape, the window's close button) answers with its default button.
int showMessageBox(QWidget* parent, int style, const std::string& text, int defaultButton,
                   const std::string& captions);

} // namespace lab
