// The bench and its photon-passage rule: counters, photon step, counter texts.
#include "lumetra.h"

namespace lab {

double passProbability(int, const Bench&) { return 1.0; }
double roundRatio(std::int32_t Z, std::int32_t N) { return N ? static_cast<double>(Z) / N : 0; }
std::string ratioText(double) { return {}; }

void Lumetra::photonStep() {}
void Lumetra::resetCounters() {
    N = 0;
    Z = 0;
}
void Lumetra::showN() {}
void Lumetra::showZ() {}
void Lumetra::showRatio() {}
void Lumetra::absorptionNotice(const std::string&) {}

} // namespace lab
