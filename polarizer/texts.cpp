// The text pages of the polarizer laboratory.
#include "lumetra.h"

namespace lab {

namespace {
int page(Shell& shell, const std::string& text, const std::string& captions = "OK") {
    return shell.showAlert(19, text, 2, captions);
}
} // namespace

int Lumetra::showInfo() {
    return page(shell, "| Es geht um das Verhalten von Photonen an Polarisatoren.| ");
}
int Lumetra::showFreeExperimenting() {
    return page(shell, "| Hier können Sie frei mit bis zu drei Polarisatoren experimentieren.| ");
}
int Lumetra::showPolarizerAnalyzer() {
    return page(shell, "| Experimentieren Sie jetzt mit einem Polarisator-Analysator-Paar!| ");
}
int Lumetra::showReproducibility() {
    return page(shell,
                "| Das Passieren eines Photons durch einen Polarisator stellt einen Idealtyp | ");
}
int Lumetra::showPolarizationBefore() {
    return page(shell,
                "| Nach dem Durchtritt eines Photons durch einen Polarisators AN kann man an| ",
                "einzelnes Photon (Versuch a)| Gruppe von Photonen (Versuch b und c)");
}
int Lumetra::showPolarizationGroup() {
    return page(shell,
                "| Nach dem Durchtritt eines Photons durch einen Polarisators AN kann man an| ");
}
int Lumetra::showIndeterminacy() {
    return page(shell, "| Wenn das Photon durch einen Polarisator durchtritt, ist es parallel zum "
                       "Polarisator| ");
}
int Lumetra::showQuantumEraser() {
    return page(shell, "| Eraser eines Photons durch einen Polarisator stellt einen Idealtyp | ");
}
int Lumetra::showComplementarity() {
    return page(shell,
                "| Nach dem Durchtritt eines Photons durch einen Polarisator AN kann man an| ");
}
int Lumetra::showOperationHelp() {
    return page(shell,
                "| - Sie können jede Funktion mit beiden Maustasten gemeinsam unterbrechen!| ");
}
int Lumetra::showTheoryIndeterminacy() { return page(shell, "| Be-stimmtheit / Un-be-stimmtheit| "); }
int Lumetra::showTheoryComplementarity() {
    return page(shell,
                "| Eine Messgröße ist ohne eine Messung i.A. un-be-stimmt. Durch eine | ");
}
int Lumetra::showTheoryReproducibility() {
    return page(shell, "| Vernünftige Messungen müssen reproduzierbar sein. Sonst kann man| ");
}

} // namespace lab
