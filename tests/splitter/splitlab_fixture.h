// A fresh beam-splitter laboratory on a fresh fake platform, with the helpers the
// experiment tests share.
#pragma once

#include "fake_platform.h"
#include "rows.h"
#include "splitlab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lab::testing {

using namespace lab::splitlab_menu;

class SplitlabTest : public ::testing::Test {
protected:
    SplitlabTest() { lab.makePhotonSprites(); }

    void choose(int item) { lab.shell.Win_0_MenuEvent(item); }

    int textCount(const std::string& text) const {
        return static_cast<int>(std::count(fake.texts.begin(), fake.texts.end(), text));
    }
    bool drew(const std::string& text) const { return textCount(text) > 0; }
    int soundCount(const std::string& name) const {
        return static_cast<int>(std::count_if(fake.sounds.begin(), fake.sounds.end(),
                                              [&](const auto& s) { return s.name == name; }));
    }
    std::vector<std::string> soundNames() const {
        std::vector<std::string> names;
        for (const auto& s : fake.sounds) names.push_back(s.name);
        return names;
    }
    int pictureLoads(const std::string& name) const {
        return static_cast<int>(std::count_if(fake.pictureLoads.begin(), fake.pictureLoads.end(),
                                              [&](const auto& p) { return p.name == name; }));
    }
    int boxesWithStyle(BoxStyle style) const {
        return static_cast<int>(std::count_if(fake.boxes.begin(), fake.boxes.end(),
                                              [&](const auto& b) { return b.style == style; }));
    }
    // Pixel of a point given in design units.
    Colour designPixel(int x, int y) const {
        return fake.pixel(lab.shell.gridX(x), lab.shell.gridY(y));
    }

    FakePlatform fake;
    Splitlab lab{fake};
};

template <class Param>
class SplitlabTestWithParam : public SplitlabTest, public ::testing::WithParamInterface<Param> {};

} // namespace lab::testing
