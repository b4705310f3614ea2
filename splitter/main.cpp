// splitlab: the beam-splitter laboratory in its real window.
#include "qt_platform.h"
#include "splitlab.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("splitlab");
    lab::QtPlatform platform;
    lab::Splitlab splitlab(platform);
    splitlab.run();
    return 0;
}
