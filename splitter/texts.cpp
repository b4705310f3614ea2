// The text pages of the beam-splitter laboratory.
#include "splitlab.h"

namespace lab {

int Splitlab::showInfo() {
    return shell.showAlert(19, "| Es soll das Verhalten von Licht (Photonen) an einem idealen| ", 2,
                           "OK");
}
int Splitlab::showGrangierHelp() {
    return shell.showAlert(19, "| Mit dem Versuch von Grangier u.a. wird untersucht,| ", 2, "OK");
}
int Splitlab::showOperationHelp() {
    return shell.showAlert(
        19, "| - Sie können jede Funktion mit beiden Maustasten gemeinsam unterbrechen!| ", 2,
        "OK");
}

} // namespace lab
