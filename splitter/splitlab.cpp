#include "splitlab.h"

#include "alerts.h"
#include "menu.h"

namespace lab {

namespace {

const std::string WINDOW_TITLE = "PHOTONEN AM STRAHLTEILER";
constexpr size_t WINDOW_TITLE_WIDTH = 50;
constexpr int IDLE_SLICE_MS = 50;

} // namespace

Splitlab::Splitlab(Platform& p) : shell(p, Program::Splitlab), platform(p) {
    platform.setMenuHandler([this](int item) { Win_0_MenuEvent(item); });
}

void Splitlab::run() {
    startUp();
    if (!shell.quitRequested()) mainLoop();
    shutDown();
}

void Splitlab::startUp() {
    energyDisplay = -1.0;
    cmdCreated = cmd1Created = cmd2Created = false;
    shell.menuEventCount = 0;
    shell.initLayout();
    std::string title = WINDOW_TITLE;
    title.append(WINDOW_TITLE_WIDTH - title.size(), ' ');
    platform.setWindowTitle(title);
    platform.openWindow();
    platform.clearWindow();
    shell.buildMenu(SPLITLAB_MENU_DATA);
    platform.setBackground(PROMPT_BLUE);

    shell.titleScreen();
    if (shell.quitRequested()) return;
    shell.alertText = STARTUP_NOTICE;
    shell.noticeBox();
    startPictureSequence();
}

// The start picture, the Info page and the second start picture with "Variante".
void Splitlab::startPictureSequence() {
    shell.loadInto(shell.startPicture, "bild3b.gif");
    platform.setColour(BLACK);
    drawPictureRect(shell.startPicture, true);
    platform.wait(55);
    shell.waitForUser();
    if (shell.quitRequested()) return;
    showInfo();
    shell.loadInto(shell.startPicture, "bild3b2.gif");
    makePhotonSprites();
    drawPictureRect(shell.startPicture, false);
    platform.textAtCell(2, 4, "Variante");
    shell.waitForUser();
}

// "&Info": the start pictures again, both framed and without preparing the sprites, which a
// running or later experiment uses as they are.
void Splitlab::infoSequence() {
    shell.loadInto(shell.startPicture, "bild3b.gif");
    platform.setColour(BLACK);
    drawPictureRect(shell.startPicture, true);
    platform.wait(55);
    shell.waitForUser();
    if (shell.quitRequested()) return;
    showInfo();
    shell.loadInto(shell.startPicture, "bild3b2.gif");
    platform.setColour(BLACK);
    drawPictureRect(shell.startPicture, true);
    platform.textAtCell(2, 4, "Variante");
    shell.waitForUser();
}

void Splitlab::drawPictureRect(PictureId picture, bool framed) {
    platform.drawPicture(picture, shell.gridX(4), shell.gridY(4), shell.gridX(312),
                         shell.gridY(192));
    if (framed)
        platform.rectangle(shell.gridX(4), shell.gridY(4), shell.gridX(316),
                           shell.gridY(192) + shell.gridY(4));
}

void Splitlab::mainLoop() {
    while (!shell.quitRequested()) {
        platform.processEvents();
        if (shell.quitRequested()) break;
        platform.waitForInput(IDLE_SLICE_MS);
    }
}

void Splitlab::shutDown() {
    for (PictureId* slot : {&experimentPicture, &secondPicture}) {
        if (*slot) platform.releasePicture(*slot);
        *slot = 0;
    }
    shell.releasePictures();
    platform.closeWindow();
}

void Splitlab::hideSliders() {
    if (cmdCreated) platform.setSliderVisible("cmd", false);
    if (cmd1Created) platform.setSliderVisible("cmd1", false);
    if (cmd2Created) platform.setSliderVisible("cmd2", false);
}

void Splitlab::Win_0_MenuEvent(int& item) {
    using namespace splitlab_menu;
    // A program that is to end carries out no more selections: one queued behind "&Quit"
    // would start an experiment and keep the window open for its pauses.
    if (shell.quitRequested()) return;
    hideSliders();
    platform.seedFromClock();
    ++commandsReceived;
    lastMenuItem = item;
    if (passNo < passLimit) passNo = passLimit;
    ++shell.menuEventCount;
    interrupted = previousGrangierChoice != grangierChoice;
    if (busy() && item >= WAVES && item <= GRANGIER) return;

    switch (item) {
    case QUIT:
        shell.quitMark = "*";
        break;
    case INFO:
        if (labMode == 1 && cmdCreated) platform.setSliderVisible("cmd", false);
        infoSequence();
        break;
    case AUTHOR:
        shell.showAuthor();
        break;
    case WAVES:
        previousMode = labMode;
        waveStartCount = shell.menuEventCount;
        passLimit = 1000;
        labMode = 1;
        tempo = 1.0;
        photonsPerRun = 100;
        runExperiment();
        if (cmdCreated) platform.setSliderVisible("cmd", false);
        break;
    case HYPOTHESIS:
        previousMode = labMode;
        hypothesisStartCount = shell.menuEventCount;
        if (previousMode == 1 && cmdCreated) platform.setSliderVisible("cmd", false);
        bigRadius = static_cast<float>(shell.gridX(4));
        smallRadius = shell.gridX(3);
        passLimit = 1;
        labMode = 4;
        tempo = 5.0;
        photonsPerRun = 10;
        runExperiment();
        break;
    case PHOTONS:
        previousMode = labMode;
        photonStartCount = shell.menuEventCount;
        if (previousMode == 1 && cmdCreated) platform.setSliderVisible("cmd", false);
        bigRadius = static_cast<float>(shell.gridX(3));
        smallRadius = shell.gridX(3);
        passLimit = 1;
        labMode = 2;
        tempo = 1.0;
        photonsPerRun = 40;
        runExperiment();
        // A close request ends the first phase too; then neither the box nor the second
        // phase follows.
        if (shell.menuEventCount == photonStartCount && !shell.quitRequested()) haltBox();
        labMode = 3;
        photonsPerRun = 100;
        if (shell.menuEventCount == photonStartCount && !shell.quitRequested()) runExperiment();
        break;
    case REPEAT:
        --shell.menuEventCount; // a repeat is not a new command for the run markers
        tempo = 1.0;
        photonsPerRun = 100;
        runExperiment();
        break;
    case GRANGIER:
        tempo = 10.0;
        shell.loadInto(experimentPicture, "grangier1.gif");
        platform.setColour(BLACK);
        drawPictureRect(experimentPicture, false);
        showGrangierHelp();
        grangierChooser();
        break;
    case THEORY:
        showInfo();
        showGrangierHelp();
        interrupted = true;
        break;
    case OPERATION:
        showOperationHelp();
        interrupted = true;
        break;
    case ENERGY_DISPLAY:
        energyDisplay = -energyDisplay;
        break;
    default:
        break;
    }
}

} // namespace lab
