// The experiments of the beam-splitter laboratory. So far each draws its apparatus picture
// and keeps the busy guard; the runs themselves are still to come.
#include "splitlab.h"

namespace lab {

void Splitlab::runExperiment() {
    runFinished = 0;
    runStarted = 1;
    shell.loadInto(experimentPicture, labMode == 1 ? "bild4.gif" : "bild3c.gif");
    platform.setFontName("times");
    platform.setFontSize(platform.clientWidth() * 12.0 / 800);
    platform.setColour(BLACK);
    platform.setTextBackground(ROYAL_BLUE);
    drawPictureRect(experimentPicture, true);
    runFinished = 1;
}

void Splitlab::haltBox() {}

void Splitlab::grangierChooser() {
    platform.seedFromClock();
    previousGrangierChoice = grangierChoice;
    shell.alertText = "Welcher Versuch ?";
    shell.alertButtons = "5a Test Koinzidenz-Zähler|5b Grangier-Versuch";
    grangierChoice = shell.showAlert(2, shell.alertText, 1, shell.alertButtons);
}

} // namespace lab
