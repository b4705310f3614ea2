// What the real window keeps of the laboratories' resources: sliders made again at every
// set-up, and clicks whose file claims more than it holds.
#include "qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace lab {
namespace {

using Clock = std::chrono::steady_clock;

double elapsedMs(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

class QtResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(assets.isValid());
        platform = std::make_unique<QtPlatform>(assets.path().toStdString(), LAB_ASSET_DIR);
        platform->setClientSize(1024, 719);
        platform->setWindowTitle("TEST WINDOW");
        platform->openWindow();
    }
    void TearDown() override { platform->closeWindow(); }

    QTemporaryDir assets;
    std::unique_ptr<QtPlatform> platform;
};

TEST_F(QtResourcesTest, ASliderAppliedAgainIsNewInEverySettingButKeepsItsPalette) {
    platform->setBackground(0xFFCC99); // the canvas's palette, which its sliders inherit
    platform->applySlider({"cmd1w", "&Winkel1", 10, 20, 200, 24});
    platform->processEvents();
    QSlider* first = platform->sliderWidget("cmd1w");
    ASSERT_NE(first, nullptr);
    const qint64 paletteKey = first->palette().cacheKey();
    SliderSettings turned{"cmd1w", "&Winkel1", 10, 20, 200, 24, 0, 360, 90};
    turned.vertical = true;
    turned.tickInterval = 30;
    turned.enabled = false;
    turned.visible = false;
    platform->applySlider(turned);
    platform->setSliderValue("cmd1w", 120);

    platform->applySlider({"cmd1w", "&Winkel1", 30, 40, 100, 20});
    platform->processEvents();
    QSlider* s = platform->sliderWidget("cmd1w");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(platform->canvasWidget()->findChildren<QSlider*>("cmd1w").size(), 1);
    EXPECT_EQ(s->minimum(), 0);
    EXPECT_EQ(s->maximum(), 100);
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(s->orientation(), Qt::Horizontal);
    EXPECT_FALSE(s->invertedAppearance());
    EXPECT_EQ(s->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(s->singleStep(), 1);
    EXPECT_EQ(s->pageStep(), 10);
    EXPECT_TRUE(s->isEnabled());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->geometry(), QRect(30, 40, 100, 20));
    // The style keeps the pictures of a slider's groove and handle per palette: a new
    // palette at every set-up would add them to Qt's cache again each time.
    EXPECT_EQ(s->palette().cacheKey(), paletteKey);
}

// A PCM click of `heldMs` milliseconds of silence whose data chunk claims 0xFFFFFFFF bytes,
// as a streaming writer leaves it.
void writeStreamingWav(const QString& path, int heldMs) {
    auto le32 = [](QByteArray& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [](QByteArray& b, std::uint16_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    };
    const std::uint32_t rate = 8000;
    QByteArray b("RIFF");
    le32(b, 0xFFFFFFFF);
    b.append("WAVEfmt ");
    le32(b, 16);
    le16(b, 1);
    le16(b, 1);
    le32(b, rate);
    le32(b, rate * 2);
    le16(b, 2);
    le16(b, 16);
    b.append("data");
    le32(b, 0xFFFFFFFF);
    b.append(QByteArray(static_cast<qsizetype>(rate * 2 * heldMs / 1000), '\0'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(b);
}

TEST_F(QtResourcesTest, AClickWhoseHeaderClaimsEverythingWaitsForTheSamplesItHolds) {
    writeStreamingWav(QDir(assets.path()).filePath("knack.wav"), 40);
    platform->playSound("knack.wav", false); // first use may load the sound system
    // Should the wait trust the header, the window's close request ends it after a while.
    QTimer::singleShot(1500, platform->window(), [this] { platform->window()->close(); });
    auto start = Clock::now();
    platform->playSound("knack.wav", true);
    double took = elapsedMs(start);
    EXPECT_GE(took, 39.0);
    EXPECT_LT(took, 200.0);
    EXPECT_FALSE(platform->closeRequested());
}

} // namespace
} // namespace lab
