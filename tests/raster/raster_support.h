// Helpers of the raster tests: canvases with the shipped fonts, and small pictures of pixels
// as text, one string per row ('#' for the ink colour, '.' for anything else).
#pragma once

#include "canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace lab::testing {

inline constexpr Colour BACK = 0xFFCC99;
inline constexpr Colour INK = 0x0000FF;
inline constexpr Colour PAPER = 0x33FF33; // a text background

inline std::shared_ptr<FontLibrary> shippedFonts() {
    return std::make_shared<FontLibrary>(LAB_ASSET_DIR);
}

inline Canvas inkCanvas(int width, int height) {
    Canvas canvas(width, height, BACK, shippedFonts());
    canvas.setColour(INK);
    return canvas;
}

inline std::vector<std::string> inkRows(const Canvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) row += canvas.pixel(x, y) == INK ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline int countOf(const Canvas& canvas, Colour colour) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) n += canvas.pixel(x, y) == colour;
    return n;
}

// Pixels that differ between two canvases of the same size.
inline int differences(const Canvas& a, const Canvas& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A name for a test row: letters and digits only.
inline std::string rowName(std::string name) {
    std::string out;
    for (char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out;
}

} // namespace lab::testing
