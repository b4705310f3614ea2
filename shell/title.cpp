#include "title.h"

#include "author.h"
#include "shell.h"

#include <cmath>

namespace lab {

int promptRow(double promptRowFactor, int row) {
    return static_cast<int>(std::lround(promptRowFactor * row / 3));
}

void Shell::titleScreen() {
    if (program_ == Program::Lumetra)
        titleScreenLumetra();
    else
        titleScreenSplitlab();
}

// Two portraits side by side: the subject in blue over the left one, the author's lines
// in dark navy over the right one. The pictures are found in the program's folder, which
// is where the platform loads from.
void Shell::titleScreenLumetra() {
    Platform& p = platform_;
    const double W = p.clientWidth();
    const double H = p.clientHeight();

    p.setColour(BLUE);
    p.setTextBackground(WHITE);
    p.clearWindow();
    p.setColour(WHITE);
    p.setFontName(TITLE_FONT);
    p.setFontSize(gridY(30));

    const double PW = W / 2 - gridX(28);
    const double PH = H - gridY(28);

    loadInto(portrait1, "forscher1.bmp");
    loadInto(portrait2, "forscher2.jpg");

    p.setColour(BLACK);
    p.drawPicture(portrait1, gridX(14), gridY(14), PW, PH);
    p.rectangle(gridX(14), gridY(14), W / 2 - gridX(14), PH + gridY(14));
    p.drawPicture(portrait2, W / 2 + gridX(14), gridY(14), PW, PH);
    p.rectangle(W / 2 + gridX(14), gridY(14), W - gridX(14), PH + gridY(14));

    p.setTransparentText(true);
    p.setColour(BLUE);
    p.setTextBackground(WHITE);
    p.text(gridX(180), gridY(190), "Photonen");
    p.text(gridX(142), gridY(300), "an Polarisatoren:");
    p.text(gridX(130), gridY(450), "Un-be-stimmtheit");
    p.text(gridX(95), gridY(520), "und Komplementarität");

    p.setFontSize(gridY(12));
    p.text(gridX(350), gridY(600), CREDIT_LINE);

    p.setFontSize(gridY(20));
    p.setColour(BLACK);
    p.rectangle(W / 2 + gridX(14), gridY(14), W - gridX(14), PH + gridY(14));

    p.setTransparentText(true);
    p.setColour(DARK_NAVY);
    p.text(gridX(695), gridY(240), AUTHOR_HEADING);
    p.text(gridX(704), gridY(290), AUTHOR_NAME);
    p.text(gridX(625), gridY(340), AUTHOR_SCHOOL);
    p.text(gridX(700), gridY(390), AUTHOR_STREET);
    p.text(gridX(697), gridY(440), AUTHOR_TOWN);

    p.setTransparentText(false);
    pausePrompt(TITLE_PROMPT_ROW);
}

// One portrait on the left with the subject, the author's lines on a light-blue panel on
// the right. The font sizes follow the client width, not the grid.
void Shell::titleScreenSplitlab() {
    Platform& p = platform_;
    const double W = p.clientWidth();

    p.setColour(BLUE);
    p.setTextBackground(WHITE);
    p.clearWindow();
    p.setColour(WHITE);
    p.setFontName(TITLE_FONT);
    p.setFontSize(W * 30 / 800);

    const double PW = gridX(154);
    const double PH = gridY(184);

    loadInto(portrait1, "forscher1.bmp");

    p.setColour(BLACK);
    p.drawPicture(portrait1, gridX(4), gridY(4), PW, PH);
    p.rectangle(gridX(4), gridY(4), gridX(158), PH + gridY(4));

    p.setTransparentText(true);
    p.setColour(BLUE);
    p.setTextBackground(WHITE);
    p.text(gridX(50), gridY(40), "Photonen");
    p.text(gridX(34), gridY(90), "am Strahlteiler -");
    p.text(gridX(26), gridY(140), "Grangier-Versuch");

    p.setFontSize(W * 12 / 800);
    p.text(gridX(75), gridY(170), CREDIT_LINE);

    p.setColour(LIGHT_BLUE);
    p.filledRectangle(gridX(164), gridY(4), gridX(318), PH + gridY(4));

    p.setColour(BLUE);
    p.setTextBackground(WHITE);
    p.setFontSize(W * 20 / 800);
    p.rectangle(gridX(164), gridY(4), gridX(318), PH + gridY(4));

    p.setTransparentText(true);
    p.text(gridX(210), gridY(40), AUTHOR_HEADING);
    p.text(gridX(214), gridY(70), AUTHOR_NAME);
    p.text(gridX(175), gridY(90), AUTHOR_SCHOOL);
    p.text(gridX(210), gridY(110), AUTHOR_STREET);
    p.text(gridX(207), gridY(130), AUTHOR_TOWN);

    p.setTransparentText(false);
    pausePrompt(TITLE_PROMPT_ROW);
}

// The prompt in the current font's character cells; a key or a mouse button ends it, and
// a button still held from an earlier click ends it at once.
void Shell::pausePrompt(int row) {
    platform_.setColour(WHITE);
    platform_.setTextBackground(PROMPT_BLUE);
    platform_.setFontSize(program_ == Program::Lumetra ? gridY(16) : 16);
    platform_.textAtCell(promptRow(promptRowFactor, row), PROMPT_COLUMN, PROMPT_TEXT);
    waitForUser();
}

} // namespace lab
