// What the title-screen tests of both laboratories look at: where a text lies and how many of
// its pixels have (nearly) a colour.
#pragma once

#include "fake_platform.h"
#include "title.h"

#include <cstdlib>

namespace lab::testing {

struct Placed {
    int x, y; // top-left corner in pixels
    const char* text;
};

inline int textWidth(FakePlatform& fake, double size, const char* text) {
    fake.setFontName(TITLE_FONT);
    fake.setFontSize(size);
    return fake.canvas().textWidth(text);
}

// Pixels of nearly `colour` in the box of a text drawn at `place` in font size `size`.
inline int pixelsOf(FakePlatform& fake, Colour colour, const Placed& place, double size) {
    const int w = textWidth(fake, size, place.text);
    const int h = fake.canvas().cellHeight();
    auto near = [](Colour a, Colour b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) return false;
        return true;
    };
    int count = 0;
    for (int y = place.y; y < place.y + h; ++y)
        for (int x = place.x; x < place.x + w; ++x) count += near(fake.pixel(x, y), colour);
    return count;
}

} // namespace lab::testing
