// lumetra: the polarizer laboratory in its real window.
#include "lumetra.h"
#include "qt_platform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("lumetra");
    lab::QtPlatform platform;
    lab::Lumetra lumetra(platform);
    lumetra.run();
    return 0;
}
