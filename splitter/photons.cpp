// The photon experiments: a photon's approach to the beam splitter, its exit up to the
// upper sensor or on to the right sensor (one click, one count), the split photon of the
// hypothesis run, and the "Halt !" box between the two phases of experiment 3.
#include "splitlab.h"

#include <cmath>

namespace lab {

namespace {

constexpr int APPROACH_STEPS = 9;
constexpr int EXIT_STEPS = 10;
constexpr int SPLIT_STEPS = 9;
constexpr int QUESTION_MS = 1099;
constexpr int SPLIT_HOLD_MS = 549;
constexpr int HALT_BLINK_TIMES = 4;
constexpr int HALT_OFF_MS = 275;
constexpr int HALT_ON_MS = 549;

// Clicks block for the sound's own length (20 to 40 ms). In the fast counting run nothing
// else paces the photons, so 100 photons take a few seconds and every click is heard.
constexpr bool CLICK_BLOCKS = true;

const char* const HALT_TEXT_PIECES[] = {
    "| ",
    "| ",
    "| Niemand kann zum Strahlteiler laufende Photonen gleichzeitig mit",
    "|   Photonen beobachten, die aus dem Strahlteiler austreten !",
    "| ",
    "|       Dass sich Photonen so bewegen, ist eine reine ",
    "| ",
    "|                    nicht zutreffende ",
    "| ",
    "|                       Spekulation!",
    "| ",
    "| Beschränken wir uns auf das, was wirklich beobachtbar ist !",
    "| ",
    "| ",
};

} // namespace

void Splitlab::showEmitted(int i) {
    bool labels = energyDisplay == 1.0;
    int x = labels ? 15 : 35;
    platform.setColour(ORANGE_RED);
    platform.setTextBackground(ORANGE_RED);
    textAt(x, 125, numberText(i - 1) + " ");
    platform.setColour(WHITE);
    textAt(x, 125, numberText(i) + (labels ? " x 2eV" : "  "));
}

bool Splitlab::approach(int i, int r) {
    platform.setColour(ORANGE_RED);
    platform.setTextBackground(ORANGE_RED);
    if (labMode == 4 && i > HYPOTHESIS_PHOTONS) return false;
    if (labMode != 2 && labMode != 4) return true; // the fast run shows no approach
    std::int16_t marker = labMode == 2 ? photonStartCount : hypothesisStartCount;
    if (shell.menuEventCount != marker) return false;
    showEmitted(i);
    const ScreenImage& sprite = labMode == 2 ? smallPhoton : bigPhoton;
    for (int j = 1; j <= APPROACH_STEPS; ++j) {
        animationStep(sprite, approachStartX + j * approachStep, approachY, r, stepPause());
        // Stopping here only cuts the flight short: the photon still reaches the splitter.
        if (shell.quitRequested() || bothButtons() || interrupted || shell.menuEventCount != marker)
            break;
    }
    if (labMode == 4 && i == 1) {
        textAt(130, 125, " ? ? ");
        platform.wait(QUESTION_MS);
        textAt(130, 125, "   ");
    }
    return true;
}

void Splitlab::reflectedExit() {
    if (labMode == 1 && shell.menuEventCount == waveStartCount) return reflectedWave();
    saveRadius = bigRadius;
    if (exitSide != 0) return;
    ++countR;
    if (labMode == 2) {
        double x = shell.gridX(163), y0 = shell.gridY(135);
        double step = (shell.gridY(62) - y0) / 10.0;
        int r = static_cast<int>(saveRadius);
        for (int k = 1; k <= EXIT_STEPS; ++k) {
            animationStep(smallPhoton, x, y0 + k * step, r, stepPause());
            if (bothButtons() || interrupted || shell.quitRequested() ||
                shell.menuEventCount != photonStartCount)
                break;
        }
    }
    if (shell.menuEventCount == hypothesisStartCount || shell.menuEventCount == photonStartCount) {
        platform.playSound("knack.wav", CLICK_BLOCKS);
        showCount(countR, 104, 15, ROYAL_BLUE, ROYAL_BLUE, WHITE, ROYAL_BLUE);
        if (energyDisplay == 1.0) {
            textAt(114, 30, "x ");
            textAt(104, 45, "2 eV ");
        }
    }
}

void Splitlab::transmittedExit() {
    if (labMode == 1 && shell.menuEventCount == waveStartCount) {
        transmittedWave();
    } else if (exitSide == 1) {
        ++countT;
        if (labMode == 2) {
            double x0 = shell.gridX(178), y = shell.gridY(140);
            double step = (shell.gridX(255) - x0) / 10.0;
            int r = static_cast<int>(std::lround(bigRadius));
            for (int k = 1; k <= EXIT_STEPS; ++k) {
                animationStep(smallPhoton, x0 + k * step, y, r, stepPause());
                if (bothButtons() || interrupted || shell.quitRequested() ||
                    shell.menuEventCount != photonStartCount)
                    break;
            }
        }
        if (shell.menuEventCount == hypothesisStartCount ||
            shell.menuEventCount == photonStartCount) {
            platform.playSound("knack2.wav", CLICK_BLOCKS);
            showCount(countT, 257, 70, ROYAL_BLUE, ROYAL_BLUE, WHITE, ROYAL_BLUE);
        }
        if (energyDisplay == 1.0) {
            platform.setColour(WHITE);
            platform.setTextBackground(ROYAL_BLUE);
            textAt(267, 85, "x ");
            textAt(257, 100, "2 eV ");
        }
    }
    platform.setColour(BLACK);
}

// The hypothesis: the photon splits into two halves of 1 eV, one for each sensor. The two
// halves are shown in turn, each for one split pause.
void Splitlab::splitPhoton() {
    saveRadius = static_cast<float>(smallRadius);
    ++countR;
    ++countT;
    double upX = shell.gridX(163), upY0 = shell.gridY(135);
    double upStep = (shell.gridY(62) - upY0) / 10.0;
    double rightX0 = shell.gridX(178), rightY = shell.gridY(140);
    double rightStep = (shell.gridX(255) - rightX0) / 10.0;
    int r = static_cast<int>(saveRadius);
    for (int k = 1; k <= SPLIT_STEPS; ++k) {
        animationStep(smallPhoton, upX, upY0 + k * upStep, r, splitPause());
        animationStep(smallPhoton, rightX0 + k * rightStep, rightY, r, splitPause());
    }
    platform.playSound("knack.wav", CLICK_BLOCKS);
    platform.playSound("knack2.wav", CLICK_BLOCKS);
    showCount(countT, 257, 70, ROYAL_BLUE, ROYAL_BLUE, WHITE, ROYAL_BLUE);
    showCount(countR, 104, 15, ROYAL_BLUE, ROYAL_BLUE, WHITE, ROYAL_BLUE);
    if (energyDisplay == 1.0) {
        textAt(114, 30, "x ");
        textAt(104, 45, "1 eV ");
        textAt(267, 85, "x ");
        textAt(257, 100, "1 eV ");
    }
    platform.wait(SPLIT_HOLD_MS);
}

void Splitlab::haltBox() {
    largeFont();
    platform.setColour(BLACK);
    platform.setTextBackground(ROYAL_BLUE);
    for (int n = 0; n < HALT_BLINK_TIMES; ++n) {
        textAt(10, 10, "            ");
        textAt(270, 10, "       ");
        platform.wait(HALT_OFF_MS);
        textAt(10, 10, "  Halt !");
        textAt(270, 10, " ? ? ");
        platform.wait(HALT_ON_MS);
        if (bothButtons() || interrupted || shell.quitRequested()) break;
    }
    if (shell.quitRequested()) return;
    std::string text;
    for (const char* piece : HALT_TEXT_PIECES) text += piece;
    shell.showAlert(BoxStyle::TEXT_PAGE, text, 2, "OK");
}

} // namespace lab
