// The layout grid: design values on a fixed grid, scaled to the window's client area.
#pragma once

#include <cstdint>

namespace lab {

// v × size / grid, formed exactly in 64 bits and truncated toward zero.
constexpr int gridScale(int v, int size, int grid) {
    return static_cast<int>(static_cast<std::int64_t>(v) * size / grid);
}

struct Grid {
    int width;
    int height;
};

} // namespace lab
