#include "title.h"

#include "author.h"
#include "shell.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lab {

int promptRow(double promptRowFactor, int row, double fontGrowth) {
    if (!(fontGrowth > 0)) fontGrowth = 1;
    return static_cast<int>(std::lround(promptRowFactor * row / 3 / fontGrowth));
}

void Shell::drawCorners(const Corners& c, bool filled) {
    const double x1 = pixelsX(c.x1), y1 = pixelsY(c.y1), x2 = pixelsX(c.x2), y2 = pixelsY(c.y2);
    if (filled)
        platform_.filledRectangle(x1, y1, x2, y2);
    else
        platform_.rectangle(x1, y1, x2, y2);
}

// The portraits are found in the program's folder, which is where the platform loads from.
void Shell::titleScreen() {
    Platform& p = platform_;
    const TitleScreen& title = description_.title;

    p.setColour(BLUE);
    p.setTextBackground(WHITE);
    p.clearWindow();
    p.setColour(WHITE);
    p.setFontName(TITLE_FONT);
    p.setFontSize(fontSize(title.subjectSize));

    PictureId* slots[] = {&portrait1, &portrait2};
    const std::size_t portraits = std::min(title.portraits.size(), std::size(slots));
    for (std::size_t i = 0; i < portraits; ++i) loadInto(*slots[i], title.portraits[i].fileName);
    p.setColour(BLACK);
    for (std::size_t i = 0; i < portraits; ++i) {
        const Portrait& portrait = title.portraits[i];
        p.drawPicture(*slots[i], pixelsX(portrait.x), pixelsY(portrait.y), pixelsX(portrait.width),
                      pixelsY(portrait.height));
        drawCorners(portrait.frame, false);
    }

    p.setTransparentText(true);
    p.setColour(BLUE);
    p.setTextBackground(WHITE);
    for (const TitleScreen::Line& line : title.subject)
        p.text(pixelsX(line.at.x), pixelsY(line.at.y), line.text);

    p.setFontSize(fontSize(title.creditSize));
    p.text(pixelsX(title.credit.x), pixelsY(title.credit.y), CREDIT_LINE);

    const TitleScreen::AuthorBlock& author = title.author;
    if (author.fill) {
        p.setColour(*author.fill);
        drawCorners(author.box, true);
    }
    p.setColour(author.frameColour);
    p.setTextBackground(WHITE);
    p.setFontSize(fontSize(author.size));
    drawCorners(author.box, false);

    p.setTransparentText(true);
    p.setColour(author.textColour);
    const char* const lines[] = {AUTHOR_HEADING, AUTHOR_NAME, AUTHOR_SCHOOL, AUTHOR_STREET,
                                 AUTHOR_TOWN};
    for (std::size_t i = 0; i < author.lines.size(); ++i)
        p.text(pixelsX(author.lines[i].x), pixelsY(author.lines[i].y), lines[i]);

    p.setTransparentText(false);
    pausePrompt(TITLE_PROMPT_ROW);
}

// The prompt in the current font's character cells; a key or a mouse button ends it, and
// a button still held from an earlier click ends it at once.
void Shell::pausePrompt(int row) {
    platform_.setColour(WHITE);
    platform_.setTextBackground(PROMPT_BLUE);
    platform_.setFontSize(fontSize(description_.promptSize));
    platform_.textAtCell(promptRow(promptRowFactor, row, promptFontGrowth()), PROMPT_COLUMN,
                         PROMPT_TEXT);
    waitForUser();
}

} // namespace lab
