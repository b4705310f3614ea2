// What a laboratory hands the shell: one description of itself (window, grid, menus, title
// screen) and the small interface of the steps that are its own. The shell runs the start-up,
// the main loop, the menu handler and the shutdown with them, and knows no laboratory.
#pragma once

#include "layout.h"
#include "platform.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lab {

// A font size in pixels: a design value on the grid's height, a share of the client width
// (W × value / 800), or fixed pixels.
struct FontSizeRule {
    enum class Basis { GRID_HEIGHT, CLIENT_WIDTH, FIXED };
    Basis basis = Basis::FIXED;
    int value = 0;

    static constexpr int CLIENT_WIDTH_PARTS = 800;
    static constexpr FontSizeRule gridHeight(int v) { return {Basis::GRID_HEIGHT, v}; }
    static constexpr FontSizeRule clientWidth(int parts) { return {Basis::CLIENT_WIDTH, parts}; }
    static constexpr FontSizeRule fixed(int pixels) { return {Basis::FIXED, pixels}; }
};

// A position or length along one axis: a share of the client's width or height and up to
// four design values, each scaled to pixels and truncated on its own before they are added,
// so that ofClient(0.5) - onGrid(28) is W / 2 − gridX(28) to the pixel.
struct Extent {
    double ofClient = 0;
    std::array<int, 4> terms{};
    std::size_t count = 0;
};

constexpr Extent onGrid(int v) { return {0, {v}, 1}; }
constexpr Extent ofClient(double share) { return {share, {}, 0}; }
constexpr Extent operator+(Extent a, const Extent& b) {
    a.ofClient += b.ofClient;
    for (std::size_t i = 0; i < b.count && a.count < a.terms.size(); ++i)
        a.terms[a.count++] = b.terms[i];
    return a;
}
constexpr Extent operator-(Extent a, const Extent& b) {
    a.ofClient -= b.ofClient;
    for (std::size_t i = 0; i < b.count && a.count < a.terms.size(); ++i)
        a.terms[a.count++] = -b.terms[i]; // gridX(-v) is −gridX(v): both truncate toward zero
    return a;
}

struct Place {
    Extent x, y;
};

// A rectangle from corner to corner.
struct Corners {
    Extent x1, y1, x2, y2;
};

// A portrait of the title screen, drawn scaled into its rectangle and framed in black.
struct Portrait {
    std::string fileName;
    Extent x, y, width, height;
    Corners frame;
};

// The title screen, drawn in this order: the portraits (both loaded first), the subject in
// blue over them, the credit line, the author's block (a filled panel if it has one, a frame,
// the author's lines), then the pause prompt. Texts lie over the pictures, without their
// background.
struct TitleScreen {
    FontSizeRule subjectSize;
    std::vector<Portrait> portraits; // at most two: the shell's portrait slots
    struct Line {
        Place at;
        std::string text;
    };
    std::vector<Line> subject;
    FontSizeRule creditSize;
    Place credit;
    struct AuthorBlock {
        std::optional<Colour> fill;
        Colour frameColour;
        Corners box;
        FontSizeRule size;
        Colour textColour;
        // Heading, name, school, street, postal code and town.
        std::array<Place, 5> lines;
    } author;
};

struct LabDescription {
    std::string windowTitle;
    std::size_t windowTitleWidth; // padded with blanks to this many characters
    Grid grid;
    int clientWidth, clientHeight; // the client area the window opens with
    Colour background;
    // The laboratory's menus after the shell's DESK, as written: "TITLE |" opens a menu, "*"
    // closes it and is followed by one empty string, "ende" ends the list.
    std::vector<std::string> menuData;
    TitleScreen title;
    FontSizeRule promptSize;
};

class Laboratory {
public:
    virtual ~Laboratory() = default;

    // Before the window opens: the laboratory's own start values.
    virtual void setStartValues() = 0;
    // After the start-up notice: the start pictures and pages, up to the main loop.
    virtual void showStartPictures() = 0;
    // One pass of the main loop, after the pass has processed the window's events.
    virtual void mainLoopPass() = 0;

    // Every menu selection passes these steps in this order: prepareForCommand, the shell
    // seeds the random source, noteCommand, the shell raises menuEventCount, admitCommand.
    // Unless admitCommand refuses it, the shell then carries out its own entries and hands
    // every other one to menuItem.
    virtual void prepareForCommand(int /*item*/) {}
    virtual void noteCommand(int /*item*/) {}
    virtual bool admitCommand(int /*item*/) { return true; }
    virtual void menuItem(int item) = 0;

    // At shutdown, before the shell releases its own pictures.
    virtual void releasePictures() {}
};

} // namespace lab
