#include "alerts.h"

#include "shell.h"

namespace lab {

const std::string STARTUP_NOTICE =
    " Beenden nur mit QUIT!||| Mit beiden Maustasten gleichzeitig| unterbrechen Sie jede "
    "Funktion !||";

int Shell::showAlert(int style, const std::string& text, int defaultButton,
                     const std::string& captions) {
    return platform_.messageBox(style, text, defaultButton, captions);
}

void Shell::noticeBox() {
    alertButtons = " OK ";
    showAlert(1, alertText, 1, alertButtons);
}

void Shell::showAuthor() {
    showAlert(147, "Programmautor:     | | Photonen-Laboratorien| | freie Lehrsoftware| | | ", 1,
              "OK");
}

} // namespace lab
