// Starting Qt for a program's real window, or saying plainly why it cannot start.
#pragma once

#include <QApplication>

#include <memory>

namespace lab {

// The application object of a program with a window, named `programName`. Without a
// graphical display there is no window to show: the program then says so in one line on
// stderr, with how to run it without one, and ends with exit code 1.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const char* programName);

} // namespace lab
