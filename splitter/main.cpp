// splitlab: the beam-splitter laboratory in its real window.
#include "application.h"
#include "qt_platform.h"
#include "splitlab.h"

int main(int argc, char** argv) {
    auto app = lab::startApplication(argc, argv, "splitlab");
    lab::QtPlatform platform;
    lab::Splitlab splitlab(platform);
    splitlab.run();
    return 0;
}
