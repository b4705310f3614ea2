// The photon animation: sprites, the emission flash, the flights and the beam stubs.
#include "lumetra.h"

namespace lab {

void Lumetra::makePhotonSprite(int, double, double, double, double) {}
void Lumetra::prepareSprites() {}
void Lumetra::flashSource() {}
void Lumetra::flyPhoton(int) {}
void Lumetra::redrawBeamStubs() {}
int Lumetra::flightPauseMs() const { return 0; }

} // namespace lab
