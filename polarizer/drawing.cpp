// The apparatus drawing: bench, polarizer rings in oblique projection, counter and labels.
#include "lumetra.h"

namespace lab {

void Lumetra::setUpLaboratory(double) {
    platform.clearWindow();
    shell.initLayout();
    resetCounters();
}
void Lumetra::drawDirectionLine(double, double, double, double, double, double, double, double,
                                Colour) {}
void Lumetra::drawAxes(double, double) {}
void Lumetra::buildPolarizerRings(double, double) {}
void Lumetra::drawPolarizer(int, Colour) {}
void Lumetra::redrawPolarizerFrame(int) {}
void Lumetra::createSliders() {}

} // namespace lab
