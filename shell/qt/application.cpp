#include "application.h"

#include <QByteArray>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lab {

namespace {

// Qt's own messages while it looks for a display. They are shown once the window system is
// there; without one they would only bury the line that says what to do.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::vector<HeldMessage>* heldMessages = nullptr;
const char* startingProgram = "";

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt ends the program after a fatal message; it ends here instead, without a crash.
        std::fprintf(stderr,
                     "%s: needs a graphical display and found none; to run it without one: "
                     "QT_QPA_PLATFORM=offscreen %s, or xvfb-run -a %s\n",
                     startingProgram, startingProgram, startingProgram);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages->push_back({type, context.file ? context.file : "",
                             context.function ? context.function : "",
                             context.category ? context.category : "", context.line, text});
}

} // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const char* programName) {
    std::vector<HeldMessage> held;
    heldMessages = &held;
    startingProgram = programName;
    QtMessageHandler previous = qInstallMessageHandler(holdStartMessage);
    // A screen scaled by 1.5 or 1.25 keeps its own ratio, not one rounded to a whole number:
    // the back buffer is drawn at the screen's resolution either way.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    for (const HeldMessage& m : held) {
        QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    QCoreApplication::setApplicationName(QString::fromUtf8(programName));
    // The programs speak German, so Qt's own dialogs (saving a file) do too, whatever the
    // machine's language. Without Qt's translations installed they stay English.
    auto* german = new QTranslator(app.get());
    if (german->load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(german);
    return app;
}

} // namespace lab
