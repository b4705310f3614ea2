// The comparison for start-up measurements: a bare Qt window (QMainWindow with a QLabel)
// that ends right after its first paint, as the laboratory's start-up measurement does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>

namespace {
class PaintSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen = true;
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("BARE");
    auto* label = new QLabel("PHOTONEN BEI POLARISATOREN");
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    PaintSeen paint;
    label->installEventFilter(&paint);
    window.resize(1024, 719);
    window.show();
    while (!paint.seen) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return 0;
}
