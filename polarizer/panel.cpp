// The control panel: six sliders, control sets, the per-pass polarizer work, the hold phase.
//
// Each polarizer k has a switch slider "cmd<k>s" (0 out, 1 in) and an angle slider
// "cmd<k>w" (0 to 360 degrees). The loop polls them once per pass; no control events are used.
#include "lumetra.h"

#include <cmath>

namespace lab {

namespace {

// While the right button holds the run, the hold phase looks at the buttons this often.
constexpr int HOLD_POLL_MS = 20;

std::string angleSlider(int k) { return "cmd" + std::to_string(k) + "w"; }
std::string switchSlider(int k) { return "cmd" + std::to_string(k) + "s"; }

const char* const STATUS_ON[] = {"", "Polarisator PO: Ein ", "Analysator AN: Ein ",
                                 "Tester T: Ein "};
const char* const STATUS_OFF[] = {"", "Polarisator PO: Aus ", "Analysator AN: Aus ",
                                  "Tester T: Aus "};

// One slider of a control set.
struct SliderSetting {
    bool visible;
    bool enabled;
    int value; // RANDOM_ANGLE: a fresh whole angle from 0 to 90 degrees
};
constexpr int RANDOM_ANGLE = -1;

// Switch and angle slider of PO, AN and T, for each experiment mode.
struct ControlSet {
    SliderSetting setting[4][2]; // [polarizer][0 switch, 1 angle]; row 0 unused
};

constexpr SliderSetting ON{true, true, 1};
constexpr SliderSetting OFF{true, true, 0};
constexpr SliderSetting NONE{false, false, 0};
constexpr SliderSetting shown(int value) { return {true, true, value}; }

ControlSet controlSetOf(int mode) {
    switch (mode) {
    case 1:
        return {{{}, {OFF, NONE}, {OFF, NONE}, {OFF, NONE}}};
    case 2:
    case 5:
        return {{{}, {ON, shown(0)}, {ON, shown(30)}, {NONE, NONE}}};
    case 3:
        return {{{}, {OFF, NONE}, {ON, shown(30)}, {ON, shown(30)}}};
    case 4:
    case 8:
        return {{{}, {ON, {false, false, RANDOM_ANGLE}}, {ON, shown(30)}, {NONE, NONE}}};
    case 6:
        return {{{}, {ON, shown(0)}, {OFF, {false, true, 0}}, {ON, shown(90)}}};
    case 7:
        return {{{}, {NONE, NONE}, {ON, shown(0)}, {ON, shown(30)}}};
    default:
        return {};
    }
}

bool hasControlSet(int mode) { return mode >= 1 && mode <= 8; }

} // namespace

int Lumetra::randomStartAngle() {
    platform.seedFromClock();
    return static_cast<int>(std::lround(platform.random() * 90));
}

void Lumetra::createSliders() {
    // Each polarizer's angle slider, then its switch, at the rectangles of the set-up. The two
    // settings after creation (2 and 30 for the angles, 2 and 1 for the switches) are read as
    // tick style and tick spacing: ticks below the track, every 30 degrees. An angle slider
    // starts disabled: the control set, or the first angle update that finds its polarizer
    // in, enables it, so none can be turned before the set-up is done.
    auto at = [](const std::string& name, const std::string& caption, const PixelRect& r,
                 int maximum, int tickSpacing, bool enabled) {
        SliderSpec s{name,
                     caption,
                     static_cast<int>(std::lround(r.x)),
                     static_cast<int>(std::lround(r.y)),
                     static_cast<int>(std::lround(r.width)),
                     static_cast<int>(std::lround(r.height))};
        s.maximum = maximum;
        s.tickInterval = tickSpacing;
        s.enabled = enabled;
        return s;
    };
    PanelSliders sliders;
    for (int k = PO; k <= T; ++k) {
        const std::string digit = std::to_string(k);
        sliders[panelIndex(k, ANGLE)] =
            at(angleSlider(k), "&Winkel" + digit, angleSliderRect[k], 360, 30, false);
        sliders[panelIndex(k, SWITCH)] =
            at(switchSlider(k), "&Schalter" + digit, switchSliderRect[k], 1, 1, true);
    }
    applyControlSet(experimentMode, sliders);
    // The extra argument-less operation after creation (on cmd1w and the switches) is read as
    // a repaint; our sliders repaint themselves on every change.
    for (const SliderSpec& s : sliders) platform.applySlider(s);
    slidersExist = true;
    // The set-up draws every polarizer as in or out: PO counts as drawn out unless it has
    // been drawn in.
    pol[PO].outShown = pol[PO].inShown == 0 ? -1 : 0;
}

void Lumetra::applyControlSet(int mode, PanelSliders& sliders) {
    if (!hasControlSet(mode)) return; // before the first experiment: sliders as created
    const ControlSet set = controlSetOf(mode);
    for (int k = PO; k <= T; ++k) {
        for (SliderRole role : {SWITCH, ANGLE}) {
            const SliderSetting& s = set.setting[k][role == SWITCH ? 0 : 1];
            SliderSpec& slider = sliders[panelIndex(k, role)];
            slider.value = s.value == RANDOM_ANGLE ? randomStartAngle() : s.value;
            slider.visible = s.visible;
            slider.enabled = s.enabled;
        }
    }
}

void Lumetra::readSwitches() {
    for (int k = PO; k <= T; ++k) pol[k].isOnPrev = pol[k].isOn;
    for (int k = PO; k <= T; ++k) pol[k].isOn = platform.sliderValue(switchSlider(k)) == 1;
}

void Lumetra::checkChanges() {
    bool switched = false;
    for (int k = PO; k <= T; ++k) switched = switched || pol[k].isOn != pol[k].isOnPrev;
    if (switched) resetCounters();
    bool turned = false;
    for (int k = PO; k <= T; ++k)
        turned = turned || (pol[k].isOn && pol[k].anglePrev != pol[k].angle);
    if (turned) resetCounters();
}

void Lumetra::handlePolarizers() {
    const double x[4] = {0, benchX, benchX + shell.gridX(350), benchX + shell.gridX(700)};
    const double y[4] = {0, benchY, benchY + shell.gridY(100), benchY + shell.gridY(200)};
    const double column[4] = {0, 0, static_cast<double>(shell.gridX(358)),
                              static_cast<double>(shell.gridX(708))};
    auto drawStatus = [&](int k) {
        platform.setColour(BLACK);
        platform.setTextBackground(LIGHT_BLUE);
        platform.text(shell.gridX(62) + shell.gridX(60) + shell.gridX(10) + column[k],
                      shell.gridY(20) + shell.gridY(8), pol[k].statusText);
    };

    Polarizer& po = pol[PO];
    if (po.isOn) {
        po.statusText = STATUS_ON[PO];
        if (experimentMode != 4) platform.setSliderVisible(angleSlider(PO), true);
        po.outShown = 0;
        if (po.inShown == 0) {
            po.inShown = 1;
            drawPolarizer(PO, YELLOW);
            if (photonPicture == 1) speculationBox();
        }
    } else {
        po.statusText = STATUS_OFF[PO];
        platform.setSliderVisible(angleSlider(PO), false);
        po.inShown = 0;
        platform.seedFromClock();
        po.anglePrev = po.angle;
        po.angle = platform.random() * 6.28;
        if (photonPicture == 1)
            makePhotonSprite(PO, shell.gridX(20), shell.gridX(10), projection, po.angle);
        updatePolarizer(PO, x[PO], y[PO], 0);
        if (po.outShown == 0) {
            po.outShown = 1;
            drawPolarizer(PO, LIGHT_BLUE);
        }
        const PixelRect& r = angleSliderRect[PO];
        platform.setColour(LIGHT_BLUE);
        platform.filledRectangle(r.x, r.y, r.x + r.width, r.y + r.height);
    }
    updatePolarizer(PO, x[PO], y[PO], pol[PO].isOn ? -1 : 0);
    drawStatus(PO);

    // AN's and T's hidden angle sliders are not painted over as PO's is: nothing has been
    // drawn on their places since the set-up filled the window.
    Polarizer& an = pol[AN];
    if (an.isOn) {
        an.statusText = STATUS_ON[AN];
        platform.setSliderVisible(angleSlider(AN), true);
        if (an.inShown == 0) {
            an.inShown = 1;
            an.outShown = 0;
            drawPolarizer(AN, YELLOW);
        }
    } else {
        an.statusText = STATUS_OFF[AN];
        platform.setSliderVisible(angleSlider(AN), false);
        if (an.outShown == 0) {
            an.outShown = 1;
            an.inShown = 0;
            drawPolarizer(AN, LIGHT_BLUE);
        }
    }
    updatePolarizer(AN, x[AN], y[AN], pol[AN].isOn ? -1 : 0);
    drawStatus(AN);

    Polarizer& t = pol[T];
    if (t.isOn) {
        t.statusText = STATUS_ON[T];
        platform.setSliderVisible(angleSlider(T), true);
        if (t.inShown == 0) {
            t.inShown = 1;
            t.outShown = 0;
        }
        drawPolarizer(T, YELLOW);
    } else {
        t.statusText = STATUS_OFF[T];
        platform.setSliderVisible(angleSlider(T), false);
        if (t.outShown == 0) {
            t.outShown = 1;
            t.inShown = 0;
            drawPolarizer(T, LIGHT_BLUE);
        }
    }
    updatePolarizer(T, x[T], y[T], pol[T].isOn ? -1 : 0);
    drawStatus(T);
}

void Lumetra::updatePolarizer(int k, double x, double y, double on) {
    // For AN and T the extra slider operation comes here (read as a repaint, which our
    // sliders do themselves), then the angle slider is enabled.
    if (k != PO) platform.setSliderEnabled(angleSlider(k), true);
    platform.processEvents(); // a menu selection can run here

    // A selection handled just now may have re-created the sliders; the update goes on with
    // the polarizer state as it stands.
    Polarizer& p = pol[k];
    const bool in = p.isOn;
    const auto rebuildSprite = [&] {
        if (photonPicture == 1)
            makePhotonSprite(k, shell.gridX(20), shell.gridX(10), projection, p.angle);
    };
    bool redraw = false;
    if (k == PO) {
        if (in) {
            p.anglePrev = p.angle;
            platform.setSliderEnabled(angleSlider(PO), true);
            p.angleDeg = platform.sliderValue(angleSlider(PO));
            p.angle = degreesToAngle(p.angleDeg);
            redraw = true;
        } else if (p.anglePrev != p.angle) {
            redraw = true;
        }
        if (redraw) rebuildSprite();
    } else if (k == AN) {
        p.anglePrev = p.angle;
        if (in) {
            platform.setSliderEnabled(angleSlider(AN), true);
            p.angleDeg = platform.sliderValue(angleSlider(AN));
            p.angle = degreesToAngle(p.angleDeg);
        } else {
            p.angle = pol[PO].angle;
            p.angleDeg = pol[PO].angleDeg;
        }
        rebuildSprite();
        redraw = p.anglePrev != p.angle;
        if (redraw) rebuildSprite();
    } else {
        p.anglePrev = p.angle;
        if (in) {
            platform.setSliderEnabled(angleSlider(T), true);
            p.angleDeg = platform.sliderValue(angleSlider(T));
            p.angle = degreesToAngle(p.angleDeg);
            rebuildSprite();
            if (p.anglePrev != p.angle) {
                redraw = true;
                resetCounters();
            }
        } else {
            p.angle = pol[AN].angle;
            p.angleDeg = pol[AN].angleDeg;
            redraw = p.anglePrev != p.angle;
        }
        if (redraw) rebuildSprite();
    }
    // The steps above build no sprite for a stage whose direction stayed as it was, so a
    // sprite could keep the size of an earlier window, or a direction from before the photon
    // picture was switched on; such a sprite is built again.
    if (photonPicture == 1 && spriteStale(k, p.angle)) rebuildSprite();

    if (on != -1) return;
    const double inner = ringRadius + shell.gridY(9);
    const double outer = ringRadius + shell.gridY(45);
    platform.setColour(LIGHT_BLUE);
    if (p.anglePrev != p.angle)
        drawDirectionLine(x, y, inner, outer, projection, p.anglePrev, 5, 0, LIGHT_BLUE);
    platform.setColour(BLACK);
    platform.setTextBackground(LIGHT_BLUE);
    if (!(k == PO && experimentMode == 4)) drawAngleText(k, x);
    drawDirectionLine(x, y, inner, outer, projection, p.angle, 5, 1, RED);
    redrawPolarizerFrame(k);
    platform.circle(shell.gridX(40), shell.gridY(308), shell.gridY(30));
}

// The angle as a whole number without a leading blank, a degree sign and three blanks.
void Lumetra::drawAngleText(int k, double x) {
    const long degrees = std::lround(pol[k].angleDeg);
    platform.text(shell.gridX(62) + x - shell.gridX(113), shell.gridY(20) + shell.gridY(48),
                  std::to_string(degrees) + "°   ");
}

void Lumetra::holdPhase() {
    int buttons;
    for (;;) {
        platform.setColour(BLACK);
        if (experimentMode == 4) drawAngleText(PO, benchX);
        buttons = platform.mouseButtons();
        if (buttons != MOUSE_RIGHT || shell.quitRequested()) break;
        platform.waitForInput(HOLD_POLL_MS);
    }
    if (buttons == MOUSE_BOTH) resetCounters();
}

} // namespace lab
