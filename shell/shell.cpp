#include "shell.h"

#include "menu.h"

namespace lab {

namespace {
// Longest sleep of a wait for the user between two looks at the input.
constexpr int USER_WAIT_SLICE_MS = 50;
} // namespace

Shell::Shell(Platform& platform, Program program)
    : menuTexts(MENU_TEXT_SLOTS), platform_(platform), program_(program),
      grid_(program == Program::Lumetra ? LUMETRA_GRID : SPLITLAB_GRID) {}

void Shell::initLayout() {
    storedClientWidth = platform_.clientWidth();
    storedClientHeight = platform_.clientHeight();
    promptRowFactor = static_cast<double>(storedClientHeight) / grid_.height;
}

void Shell::buildMenu(const std::vector<std::string>& menuData) {
    menuTexts = readMenuData(menuData);
    platform_.installMenu(menuTexts);
    platform_.clearWindow();
    platform_.activateWindow();
}

void Shell::waitForUser() {
    for (;;) {
        if (!platform_.nextKey().empty() || platform_.mouseButtons() > 0) return;
        if (quitRequested()) return;
        platform_.waitForInput(USER_WAIT_SLICE_MS);
    }
}

void Shell::loadInto(PictureId& slot, const std::string& fileName) {
    if (slot) platform_.releasePicture(slot);
    slot = platform_.loadPicture(fileName);
}

void Shell::releasePictures() {
    for (PictureId* slot : {&startPicture, &portrait1, &portrait2}) {
        if (*slot) platform_.releasePicture(*slot);
        *slot = 0;
    }
}

} // namespace lab
