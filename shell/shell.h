// The application shell both laboratories share: layout grid, shell variables, menu bar,
// waiting for the user, message boxes, title screen and the pictures the shell owns.
#pragma once

#include "layout.h"
#include "palette.h"
#include "platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lab {

enum class Program { Lumetra, Splitlab };

class Shell {
public:
    Shell(Platform& platform, Program program);

    Platform& platform() { return platform_; }
    Program program() const { return program_; }
    Grid grid() const { return grid_; }

    // Layout grid: read the current client size at every call.
    int gridX(int v) const { return gridScale(v, platform_.clientWidth(), grid_.width); }
    int gridY(int v) const { return gridScale(v, platform_.clientHeight(), grid_.height); }
    void initLayout();

    // Reads the menu data into menuTexts and installs the menu bar; clears and activates
    // the window.
    void buildMenu(const std::vector<std::string>& menuData);

    // Quit chosen, or the window asked to close: every long loop ends on this.
    bool quitRequested() const { return quitMark == "*" || platform_.closeRequested(); }
    // Returns once a key has been pressed (it is consumed) or a mouse button is down, or
    // when the program is to end.
    void waitForUser();

    // Message boxes and shared pages.
    int showAlert(BoxStyle style, const std::string& text, int defaultButton,
                  const std::string& captions);
    void noticeBox();
    void showAuthor();

    // Title screen of the program and the pause prompt that ends it.
    void titleScreen();
    void pausePrompt(int row);

    // Pictures kept loaded until shutdown.
    PictureId startPicture = 0;
    PictureId portrait1 = 0;
    PictureId portrait2 = 0;
    // Loads a picture into a slot, releasing what the slot held before.
    void loadInto(PictureId& slot, const std::string& fileName);
    void releasePictures();

    int storedClientWidth = 0;
    int storedClientHeight = 0;
    double promptRowFactor = 0;

    std::vector<std::string> menuTexts;
    std::string quitMark;
    std::string alertText;
    std::string alertButtons;
    std::int16_t menuEventCount = 0;

private:
    void titleScreenLumetra();
    void titleScreenSplitlab();

    Platform& platform_;
    Program program_;
    Grid grid_;
};

} // namespace lab
