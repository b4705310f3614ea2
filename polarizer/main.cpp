// lumetra: the polarizer laboratory in its real window.
#include "application.h"
#include "lumetra.h"
#include "qt_platform.h"

int main(int argc, char** argv) {
    auto app = lab::startApplication(argc, argv, "lumetra");
    lab::QtPlatform platform;
    lab::Lumetra lumetra(platform);
    lumetra.run();
    return 0;
}
