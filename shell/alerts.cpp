#include "alerts.h"

#include "author.h"
#include "shell.h"

namespace lab {

std::string pageText(PageLines lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += "| ";
        text += line;
    }
    text += "| ";
    return text;
}

std::vector<std::string> splitAtBar(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

int Shell::showAlert(int style, const std::string& text, int defaultButton,
                     const std::string& captions) {
    return platform_.messageBox(style, text, defaultButton, captions);
}

void Shell::noticeBox() {
    alertButtons = " OK ";
    showAlert(ALERT_NOTICE, alertText, 1, alertButtons);
}

void Shell::showAuthor() { showAlert(ALERT_AUTHOR, authorBoxText(), 1, "OK"); }

int showTextPage(Shell& shell, PageLines lines, const std::string& captions) {
    return shell.showAlert(ALERT_TEXT_PAGE, pageText(lines), PAGE_DEFAULT_BUTTON, captions);
}

} // namespace lab
