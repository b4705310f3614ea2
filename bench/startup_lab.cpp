// Start-up of a QtPlatform program to its first drawn title-like screen: the window opens
// with its menu bar, draws headlines and boxes, and the program ends right after the first
// paint of its client area has reached the window.
#include "qt_platform.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
class PaintSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen = true;
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    lab::QtPlatform platform(LAB_ASSET_DIR);
    platform.setClientSize(1024, 719); // the window of the polarizer laboratory
    PaintSeen paint;
    platform.canvasWidget()->installEventFilter(&paint);

    platform.setWindowTitle("LUMETRA  -  PHOTONEN BEI POLARISATOREN");
    platform.openWindow();
    platform.installMenu({"DESK |", "&Quit", "----------", "&Info", "&Autor", "", "HILFE |",
                          "&Theorie", "&Bedienung", "", ""});
    platform.setBackground(0xFFCC99);
    platform.clearWindow();
    platform.setFontName("times");
    platform.setFontSize(40);
    platform.setFontBold(true);
    platform.setColour(0xFF0000);
    platform.setTransparentText(true);
    platform.text(200, 80, "PHOTONEN BEI POLARISATOREN");
    platform.setFontSize(20);
    platform.setFontBold(false);
    platform.text(300, 160, "Ein Programm zum Experimentieren");
    platform.setColour(0x000000);
    platform.rectangle(100, 250, 924, 600);
    platform.setColour(0xFF6633);
    platform.filledRectangle(120, 270, 500, 580);
    platform.setColour(0x00FFFF);
    platform.filledRectangle(520, 270, 904, 580);
    while (!paint.seen) platform.waitForInput(10);
    platform.processEvents(); // the painted frame goes out to the window
    return 0;
}
