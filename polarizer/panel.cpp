// The control panel: six sliders, control sets, the per-pass polarizer work, the hold phase.
#include "lumetra.h"

namespace lab {

void Lumetra::applyControlSet(int) {}
void Lumetra::readSwitches() {}
void Lumetra::checkChanges() {}
void Lumetra::handlePolarizers() {}
void Lumetra::updatePolarizer(int, double, double, double) {}
void Lumetra::holdPhase() {}
void Lumetra::drawAngleText(int, double) {}

} // namespace lab
