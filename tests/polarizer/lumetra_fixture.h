// The one fixture of the polarizer laboratory's tests: a fresh laboratory on a fresh fake
// platform (or a fake of the test's own that records more), with the helpers the tests share.
#pragma once

#include "fake_platform.h"
#include "lumetra.h"
#include "rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lab::testing {

inline const char* const SPECULATION_CAPTIONS = "abschalten | nicht abschalten";

template <class Fake = FakePlatform> class LumetraOn : public ::testing::Test {
protected:
    // --- preparing the laboratory ---------------------------------------------------------
    // A window of another size than the fake's 1024 × 719, before anything is drawn.
    void useWindow(int width, int height) { fake.canvas().resize(width, height); }
    // The window as the start-up leaves it before the first experiment; the photon picture
    // is switched off unless asked for, which spares most tests its flights.
    void startLikeTheProgram(bool picture = false) {
        fake.setBackground(LIGHT_BLUE);
        fake.clearWindow();
        lab.photonPicture = picture ? 1 : -1;
    }
    // The laboratory for `mode` as an experiment entry leaves it.
    void setUp(int mode) {
        lab.experimentMode = mode;
        lab.setUpLaboratory(mode);
    }
    // The bench of experiment 1 drawn, without the photon picture, for the photon step.
    void setUpBench() {
        lab.setUpLaboratory(1);
        lab.photonPicture = -1;
    }
    // The polarizers switched and turned as `bench` has them.
    void setBench(const Bench& bench) {
        for (int k = PO; k <= T; ++k) {
            lab.pol[k].isOn = bench[k].isOn;
            lab.pol[k].angleDeg = bench[k].angleDeg;
            lab.pol[k].angle = bench[k].angle;
            lab.pol[k].anglePrev = bench[k].anglePrev;
            lab.pol[k].isOnPrev = bench[k].isOnPrev;
        }
    }
    void setSlider(const std::string& name, int value) { fake.sliders.at(name).value = value; }

    // --- running it -----------------------------------------------------------------------
    int choose(int item) {
        lab.shell.Win_0_MenuEvent(item);
        return item;
    }
    // One pass of the control panel as the laboratory loop runs it.
    void pass() {
        lab.readSwitches();
        lab.checkChanges();
        lab.handlePolarizers();
    }
    // Photon steps until `photons` photons have been emitted.
    void runPhotons(int photons) {
        while (lab.N < photons) lab.photonStep();
    }
    // The laboratory loop as the main loop runs it, until "&Quit" is chosen at `quitAt`.
    void runUntil(std::int64_t quitAt) {
        fake.scriptMenu(quitAt, lumetra_menu::QUIT);
        while (!lab.shell.quitRequested()) {
            fake.processEvents();
            lab.labLoop();
        }
    }
    // Records N and Z at `atMs`.
    void sample(std::int64_t atMs, std::int32_t& n, std::int32_t& z) {
        fake.scriptAction(atMs, [this, &n, &z] {
            n = lab.N;
            z = lab.Z;
        });
    }

    // --- looking at it --------------------------------------------------------------------
    int gx(int v) const { return lab.shell.gridX(v); }
    int gy(int v) const { return lab.shell.gridY(v); }
    Colour at(double x, double y) const {
        return fake.pixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    // A point inside polarizer k's ring, clear of its axes, beams and labels.
    Colour insideRing(int k) const {
        return at(lab.polX[k] - 0.2 * lab.ringRadius, lab.polY[k] + 0.5 * lab.ringRadius);
    }
    // A point on the ring's outline, near its top.
    Colour onRing(int k) const { return at(lab.ringX[k][10], lab.ringY[k][10]); }
    long textCount(const std::string& text) const {
        return std::count(fake.texts.begin(), fake.texts.end(), text);
    }
    bool drew(const std::string& text) const { return textCount(text) > 0; }
    // Drawings of `text` since the counters were last cleared.
    long textCountSinceReset(const std::string& text) const {
        auto reset = std::find(fake.texts.rbegin(), fake.texts.rend(), "0" + std::string(7, ' '));
        return std::count(fake.texts.rbegin(), reset, text);
    }
    // The first drawing of `text`.
    std::vector<std::string>::const_iterator find(const std::string& text) const {
        return std::find(fake.texts.begin(), fake.texts.end(), text);
    }
    long speculationBoxes() const {
        return std::count_if(fake.boxes.begin(), fake.boxes.end(), [](const FakePlatform::Box& b) {
            return b.captions == SPECULATION_CAPTIONS;
        });
    }
    // Z/N lies within three standard deviations of p.
    void expectRatio(double p, const char* what) const {
        ASSERT_GT(lab.N, 300) << what;
        double sigma = std::sqrt(p * (1 - p) / lab.N);
        EXPECT_NEAR(static_cast<double>(lab.Z) / lab.N, p, 3 * sigma + 1e-9) << what;
    }

    Fake fake;
    Lumetra lab{fake};
};

using LumetraTest = LumetraOn<FakePlatform>;

template <class Param, class Fake = FakePlatform>
class LumetraTestWithParam : public LumetraOn<Fake>, public ::testing::WithParamInterface<Param> {};

// The rule's cos² with the laboratory's conversion of whole degrees (factor 6.28 / 360).
inline double passRate(double degrees) {
    double c = std::cos(degrees * 6.28 / 360);
    return c * c;
}

// A polarizer's switch and angle for a bench of the tests.
struct Setting {
    bool on;
    double degrees;
};
inline constexpr Setting OUT{false, 0};

inline Bench benchOf(Setting po, Setting an, Setting t) {
    Bench b;
    const Setting s[4] = {{}, po, an, t};
    for (int k = PO; k <= T; ++k) {
        b[k].isOn = s[k].on;
        b[k].angleDeg = s[k].degrees;
        b[k].angle = degreesToAngle(s[k].degrees);
        b[k].anglePrev = b[k].angle;
        b[k].isOnPrev = b[k].isOn;
    }
    return b;
}

} // namespace lab::testing
