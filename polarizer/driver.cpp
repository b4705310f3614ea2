// The laboratory loop, the experiment entry and the function items.
#include "lumetra.h"

namespace lab {

namespace {
constexpr int IDLE_SLICE_MS = 50;
}

void Lumetra::labLoop() {
    // Nothing runs until an experiment has been chosen.
    while (!shell.quitRequested()) {
        platform.waitForInput(IDLE_SLICE_MS);
        platform.processEvents();
        if (!platform.nextKey().empty()) return;
    }
}

void Lumetra::enterExperiment(int n) {
    experimentPrev = experimentMode;
    experimentMode = n;
    if (experimentPrev != experimentMode) setUpLaboratory(experimentMode);
}

void Lumetra::resetItem() { setUpLaboratory(experimentMode); }
void Lumetra::setTempo(double value) { tempo = value; }
void Lumetra::togglePhotonPicture() { photonPicture = -photonPicture; }
void Lumetra::toggleSound() { soundSwitch = -soundSwitch; }
void Lumetra::speculationBox() {}

} // namespace lab
