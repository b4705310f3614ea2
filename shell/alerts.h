// Texts of the shell's own boxes.
#pragma once

#include <string>

namespace lab {

// " Beenden nur mit QUIT!..." notice of the start-up.
extern const std::string STARTUP_NOTICE;

} // namespace lab
