#include "shell.h"

#include <cmath>

namespace lab {

void Shell::titleScreen() {
    if (program_ == Program::Lumetra)
        titleScreenLumetra();
    else
        titleScreenSplitlab();
}

void Shell::titleScreenLumetra() {
    platform_.setColour(BLUE);
    platform_.setTextBackground(WHITE);
    platform_.clearWindow();
    platform_.setFontName("times");
    platform_.setFontSize(gridY(30));
    platform_.setTransparentText(true);
    platform_.text(gridX(180), gridY(190), "Photonen");
    platform_.text(gridX(142), gridY(300), "an Polarisatoren:");
    platform_.setTransparentText(false);
    pausePrompt(25);
}

void Shell::titleScreenSplitlab() {
    double w = platform_.clientWidth();
    platform_.setColour(BLUE);
    platform_.setTextBackground(WHITE);
    platform_.clearWindow();
    platform_.setFontName("times");
    platform_.setFontSize(w * 30 / 800);
    platform_.setTransparentText(true);
    platform_.text(gridX(50), gridY(40), "Photonen");
    platform_.text(gridX(34), gridY(90), "am Strahlteiler -");
    platform_.setTransparentText(false);
    pausePrompt(25);
}

void Shell::pausePrompt(int row) {
    platform_.setColour(WHITE);
    platform_.setTextBackground(PROMPT_BLUE);
    platform_.setFontSize(program_ == Program::Lumetra ? gridY(16) : 16);
    int r = static_cast<int>(std::lround(promptRowFactor * row / 3));
    platform_.textAtCell(r, 73, "Weiter ?  <RETURN>");
    waitForUser();
}

} // namespace lab
