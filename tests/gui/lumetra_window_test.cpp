// The polarizer laboratory in its real window (offscreen): through the start-up, the menu
// and the message boxes into experiment 2, where photons are counted. Also run on a screen
// scaled by 2.
#include "lumetra.h"
#include "qt_platform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

QAction* menuAction(QWidget* window, const QString& text) {
    for (QAction* action : window->findChildren<QAction*>())
        if (action->text().remove('&') == QString(text).remove('&')) return action;
    return nullptr;
}

void pressReturn(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(widget, &release);
}

QMessageBox* openBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// Answers the open box with its default button; returns whether one was open.
bool answerModalBox() {
    QMessageBox* box = openBox();
    if (!box) return false;
    QAbstractButton* button = box->defaultButton();
    if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
    if (button) button->click();
    return true;
}

} // namespace

TEST(LumetraWindow, StartsUpRunsExperimentTwoAndCountsPhotons) {
    lab::QtPlatform platform(LAB_ASSET_DIR);
    lab::Lumetra lumetra(platform);

    enum Phase { START_UP, CHOOSE, RUNNING, DONE } phase = START_UP;
    int boxesAnswered = 0;
    std::int32_t firstN = -1, laterN = -1;
    bool sliderShown = false;
    bool sliderOnTheCanvas = false;
    Clock::time_point runningSince;
    const auto deadline = Clock::now() + std::chrono::seconds(60);

    // Acts as the user: Return for every wait of the start-up and every box, then the menu.
    QTimer user;
    user.setInterval(40);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (Clock::now() > deadline) {
            lumetra.shell.quitMark = "*";
            return;
        }
        if (answerModalBox()) {
            ++boxesAnswered;
            return;
        }
        QWidget* window = platform.window();
        switch (phase) {
        case START_UP:
            // Notice box and Info page answered: the start-up waits for its last key.
            pressReturn(platform.canvasWidget());
            if (boxesAnswered >= 2) phase = CHOOSE;
            break;
        case CHOOSE:
            if (QAction* picture = menuAction(window, "&Photonenbild ein/aus")) picture->trigger();
            if (QAction* experiment = menuAction(window, "&2 Polarisator und Analysator"))
                experiment->trigger();
            runningSince = Clock::now();
            phase = RUNNING;
            break;
        case RUNNING: {
            auto running = Clock::now() - runningSince;
            if (firstN < 0 && running > std::chrono::milliseconds(800)) firstN = lumetra.N;
            if (running > std::chrono::milliseconds(2300)) {
                laterN = lumetra.N;
                QSlider* angle = platform.sliderWidget("cmd2w");
                sliderShown = angle && angle->isVisible() && angle->value() == 30;
                // Placed in the laboratory's pixels, which a scaled screen has more of.
                sliderOnTheCanvas =
                    angle && platform.canvasWidget()->rect().contains(angle->geometry());
                if (QAction* quit = menuAction(window, "&Quit")) quit->trigger();
                phase = DONE;
            }
            break;
        }
        case DONE:
            break;
        }
    });
    user.start();
    lumetra.run();
    user.stop();

    EXPECT_EQ(phase, DONE);
    EXPECT_EQ(lumetra.shell.quitMark, "*");
    EXPECT_EQ(lumetra.experimentMode, 2);
    EXPECT_EQ(lumetra.photonPicture, -1);
    EXPECT_TRUE(sliderShown);
    EXPECT_TRUE(sliderOnTheCanvas);
    EXPECT_GE(firstN, 0);
    // About 18 photons a second are emitted without the photon picture.
    EXPECT_GT(laterN, firstN + 10);
    EXPECT_TRUE(lumetra.pol[lab::PO].isOn);
    EXPECT_TRUE(lumetra.pol[lab::AN].isOn);
    EXPECT_FALSE(lumetra.pol[lab::T].isOn);
}
