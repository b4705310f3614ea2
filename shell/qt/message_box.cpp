#include "message_box.h"

#include "alerts.h"

#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace lab {

namespace {

// QMessageBox wraps long lines on its own, on every layout request; the boxes here are laid
// out by hand (each line as written, never wrapped), so once the box has sized itself for
// its first showing the label is unwrapped and the box keeps the size that fits it.
class LabMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label && label->wordWrap()) {
            label->setWordWrap(false);
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            layout()->activate();
            setFixedSize(layout()->totalSizeHint());
        }
        sized_ = true;
    }
    bool event(QEvent* event) override {
        // Past QMessageBox's own handler, which would wrap the label again.
        if (sized_ && event->type() == QEvent::LayoutRequest) return QDialog::event(event);
        return QMessageBox::event(event);
    }

private:
    bool sized_ = false;
};

QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

int showMessageBox(QWidget* parent, int style, const std::string& text, int defaultButton,
                   const std::string& captions) {
    LabMessageBox box(parent);
    box.setWindowTitle(parent ? parent->windowTitle().trimmed() : QString());
    box.setTextFormat(Qt::PlainText);

    QStringList lines;
    for (const std::string& line : splitAtBar(text)) lines << fromUtf8(line);
    box.setText(lines.join(QLatin1Char('\n')));

    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    switch (style) {
    case ALERT_NOTICE:
        box.setIcon(QMessageBox::Information);
        break;
    case ALERT_CHOICE:
        box.setIcon(QMessageBox::Question);
        break;
    case ALERT_AUTHOR:
        box.setIcon(QMessageBox::Information);
        alignment = Qt::AlignCenter;
        break;
    case ALERT_TEXT_PAGE:
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAlignment(alignment);

    // One role for all buttons keeps them in the order of the captions.
    std::vector<QPushButton*> buttons;
    for (const std::string& caption : splitAtBar(captions)) {
        QString shown = fromUtf8(caption);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        buttons.push_back(box.addButton(shown, QMessageBox::AcceptRole));
    }
    int count = static_cast<int>(buttons.size());
    int chosenDefault = std::clamp(defaultButton, 1, count);
    QPushButton* preset = buttons[static_cast<size_t>(chosenDefault - 1)];
    box.setDefaultButton(preset);
    box.setEscapeButton(preset);

    box.exec();

    auto clicked = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    if (clicked == buttons.end()) return chosenDefault;
    return static_cast<int>(clicked - buttons.begin()) + 1;
}

} // namespace lab
