// Both programs started where there is no graphical display: one line that says so and how
// to run without one, and exit code 1, not a crash.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <string>

namespace {

struct Program {
    const char* name;
    const char* path;
};

void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }

class WithoutADisplay : public ::testing::TestWithParam<Program> {};

TEST_P(WithoutADisplay, SaysSoInOneLineAndEndsWithCodeOne) {
    const Program& program = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program.path), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(process.waitForFinished(60000));

    QString out = QString::fromUtf8(process.readAllStandardOutput());
    QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QString::fromUtf8(program.name) + ": needs a graphical display"))
        << err.toStdString();
    EXPECT_TRUE(err.contains("QT_QPA_PLATFORM=offscreen")) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WithoutADisplay,
                         ::testing::Values(Program{"lumetra", LUMETRA_PROGRAM},
                                           Program{"splitlab", SPLITLAB_PROGRAM}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
