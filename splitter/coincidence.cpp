// Experiment 5: the chooser between the coincidence-counter test (5a) and the Grangier
// run (5b), and the coincidence-counter test. A two-photon source sends a pair to a left
// and a right sensor; with the slider `cmd1` the right sensor is moved farther away, its
// photon arrives later and the coincidence counter stays at 0.
#include "splitlab.h"

#include <cmath>

namespace lab {

namespace {

constexpr int PAIR_STEPS = 10;
constexpr int FAR_STEPS_END = 15; // the far sensor is five steps farther
constexpr int WARNING_PAIRS = 9;  // the warning blinks while pairNo is below this
constexpr int LAST_COUNT = 19;    // the test ends once countR exceeds this

} // namespace

void Splitlab::grangierChooser() {
    platform.seedFromClock();
    previousGrangierChoice = grangierChoice;
    if (cmd1Created) platform.setSliderVisible("cmd1", false);
    platform.setFontName("times");
    largeFont();
    // The answer picks the part of experiment 5; any other answer runs neither part, so a
    // box that ends without a choice starts nothing.
    shell.alertText = "Welcher Versuch ?";
    shell.alertButtons = "5a Test Koinzidenz-Zähler|5b Grangier-Versuch";
    grangierChoice = shell.showAlert(BoxStyle::CHOICE, shell.alertText, 1, shell.alertButtons);
    if (grangierChoice == 1) {
        testStartCount = shell.menuEventCount;
        coincidenceTest();
    } else if (grangierChoice == 2) {
        grangierStartCount = shell.menuEventCount;
        grangierRun();
    }
}

void Splitlab::coincidenceTest() {
    shell.loadInto(experimentPicture, "koinz.gif");
    shell.loadInto(secondPicture, "koinz2.gif");
    SliderSettings cmd1{"cmd1",         "&Position",     shell.gridX(260),
                        shell.gridY(8), shell.gridX(40), shell.gridY(10)};
    cmd1.tickInterval = 100;
    platform.applySlider(cmd1);
    cmd1Created = true;
    testStartCount = shell.menuEventCount;

    platform.setColour(BLACK);
    drawPictureRect(experimentPicture, true);
    platform.setColour(WHITE);
    platform.line(shell.gridX(78), shell.gridY(53), shell.gridX(130), shell.gridY(53));
    platform.line(shell.gridX(193), shell.gridY(53), shell.gridX(243), shell.gridY(53));
    countR = countT = 0;
    warningPhase = -1;
    pairNo = 0;

    double s = (shell.gridX(130) - shell.gridX(78)) / 10.0;
    auto leftX = [&](int k) { return shell.gridX(130) - k * s; };
    auto rightX = [&](int k) { return shell.gridX(193) + k * s; };
    auto current = [&] { return shell.menuEventCount == testStartCount; };

    while (current()) {
        ++pairNo;
        previousSensorPosition = sensorPosition;
        interruptCheck();
        if (interrupted) break;
        sensorPosition = static_cast<std::int32_t>(platform.sliderValue("cmd1") * 0.01 + 0.5);
        if (sensorPosition != previousSensorPosition) {
            countR = countT = 0;
            platform.setColour(BLACK);
            drawPictureRect(sensorPosition == 0 ? experimentPicture : secondPicture, false);
        }
        warningPhase = -warningPhase;
        platform.setColour(WHITE);
        platform.setTextBackground(LIGHT_BLUE);
        if (pairNo < WARNING_PAIRS)
            textAt(5, 10, warningPhase == 1 ? " Warnung ! " : "                   ");
        platform.setColour(WHITE);
        platform.setTextBackground(AZURE);
        ++countR;
        ++countT;
        coincidences = countT;
        if (!current()) break;

        double y = shell.gridY(53);
        int r = static_cast<int>(saveRadius);
        for (int k = 1; k <= PAIR_STEPS; ++k)
            animationStep2(smallPhoton, leftX(k), y, rightX(k), y, r, stepPause());
        platform.playSound("knack2.wav", true);
        if (!current()) break;
        showCount(countR, 50, 100, ROYAL_BLUE, ROYAL_BLUE, WHITE, ROYAL_BLUE);
        platform.setColour(ROYAL_BLUE);
        platform.setTextBackground(ROYAL_BLUE);
        textAt(153, 155, "     ");
        if (sensorPosition == 1) {
            coincidences = 0;
            if (!current()) break;
            for (int k = PAIR_STEPS + 1; k <= FAR_STEPS_END; ++k)
                animationStep(smallPhoton, rightX(k), y, r, stepPause());
            platform.playSound("knack.wav", true);
        }
        if (!current()) break;
        if (!interrupted) {
            showCount(countT, 257, 100, ROYAL_BLUE, ROYAL_BLUE, WHITE, ROYAL_BLUE);
            showCount(coincidences, 153, 155, ROYAL_BLUE, ROYAL_BLUE, WHITE, ROYAL_BLUE);
        }
        if (keyPressed() || platform.mouseButtons() > 2 || shell.quitRequested() ||
            countR > LAST_COUNT || interrupted)
            break;
    }
    platform.setSliderVisible("cmd1", false);
}

} // namespace lab
