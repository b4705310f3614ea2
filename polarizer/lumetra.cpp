#include "lumetra.h"

#include "alerts.h"
#include "menu.h"

namespace lab {

namespace {

const std::string WINDOW_TITLE = "LUMETRA  -  PHOTONEN BEI POLARISATOREN";
constexpr size_t WINDOW_TITLE_WIDTH = 64;

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

} // namespace

Lumetra::Lumetra(Platform& p) : shell(p, Program::Lumetra), platform(p) {
    platform.setMenuHandler([this](int item) { Win_0_MenuEvent(item); });
}

void Lumetra::run() {
    startUp();
    if (!shell.quitRequested()) mainLoop();
    shutDown();
}

void Lumetra::startUp() {
    // The tables (menuTexts, the bench arrays) exist with the object.
    shell.initLayout();
    tempo = 5.0;
    photonPicture = 1;
    platform.setFontSize(shell.gridY(12));
    shell.initLayout();
    platform.setWindowTitle(padded(WINDOW_TITLE, WINDOW_TITLE_WIDTH));
    platform.openWindow();
    platform.clearWindow();
    shell.buildMenu(LUMETRA_MENU_DATA);
    platform.setBackground(LIGHT_BLUE);

    shell.titleScreen();
    if (shell.quitRequested()) return;
    shell.alertText = STARTUP_NOTICE;
    shell.noticeBox();

    shell.loadInto(shell.startPicture, "lumetra1.gif");
    double w = platform.clientWidth();
    double h = platform.clientHeight();
    platform.setColour(BLACK);
    platform.drawPicture(shell.startPicture, shell.gridX(50), shell.gridY(50), w - shell.gridX(100),
                         h - shell.gridY(100));
    platform.rectangle(shell.gridX(50), shell.gridY(50), w - shell.gridX(50), h - shell.gridY(50));
    shell.waitForUser();
    if (shell.quitRequested()) return;
    showInfo();
    shell.waitForUser();
    if (shell.quitRequested()) return;

    w = platform.clientWidth();
    h = platform.clientHeight();
    platform.setColour(LIGHT_BLUE);
    platform.filledRectangle(0, 0, w, h);
    platform.setFontSize(shell.gridY(12));
    interruptFlag = 0;
    experimentMode = 0;
    prepareSprites();
}

void Lumetra::mainLoop() {
    for (;;) {
        platform.processEvents();
        if (shell.quitRequested()) break;
        labLoop();
        if (shell.quitRequested()) break;
    }
}

void Lumetra::shutDown() {
    shell.releasePictures();
    platform.closeWindow();
}

void Lumetra::Win_0_MenuEvent(int& item) {
    using namespace lumetra_menu;
    // A program that is to end carries out no more selections: one queued behind "&Quit"
    // would set up an experiment and keep the window open for its pauses.
    if (shell.quitRequested()) return;
    platform.seedFromClock();
    ++shell.menuEventCount;
    interruptFlag = 0;
    switch (item) {
    case QUIT:
        shell.quitMark = "*";
        break;
    case INFO:
        showInfo();
        shell.waitForUser();
        platform.clearWindow();
        break;
    case AUTHOR:
        shell.showAuthor();
        break;
    case RESET:
        platform.clearWindow();
        resetItem();
        break;
    case SNAIL:
        setTempo(5.0);
        break;
    case NORMAL:
        setTempo(1.0);
        break;
    case JET:
        setTempo(0.05);
        break;
    case PICTURE:
        togglePhotonPicture();
        break;
    case SOUND:
        toggleSound();
        break;
    case THEORY:
        showInfo();
        interruptFlag = -1.0;
        break;
    case OPERATION:
        showOperationHelp();
        break;
    case INDETERMINACY:
        showTheoryIndeterminacy();
        break;
    case COMPLEMENTARITY:
        showTheoryComplementarity();
        break;
    case REPRODUCIBLE:
        showTheoryReproducibility();
        break;
    default:
        if (item >= EXP1 && item <= EXP7) enterExperiment(item - EXP1 + 1);
        break;
    }
}

} // namespace lab
