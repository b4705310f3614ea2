// The real window on a scaled screen (run with QT_SCALE_FACTOR, offscreen): the back buffer
// has the client area's size in device pixels and shows on the screen one to one, so that
// lines and texts stay sharp; sliders placed in device pixels sit at the logical place over
// them; the window opens at a size that fits the screen; input and close work as unscaled.
#include "qt_platform.h"
#include "window_scale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace lab {
namespace {

constexpr Colour WHITE = 0xFFFFFF;
constexpr Colour BLACK = 0x000000;
constexpr QSize DESIGNED(1024, 719);

// The ratio the test runs at, as its environment sets it.
double scaleFactor() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }

// What the window shows of the canvas, in device pixels: the window's backing store, into
// which Qt paints the widgets and from which the window system takes the window's pixels.
// (The offscreen platform's grabWindow() cuts a scaled window to its logical size.)
QImage shownCanvas(QtPlatform& platform) {
    QBackingStore* store = platform.window()->backingStore();
    auto* window = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (!window) return {};
    const double ratio = platform.canvasWidget()->devicePixelRatioF();
    QPoint origin = platform.canvasWidget()->mapTo(platform.window(), QPoint(0, 0));
    QRect device(toDevice(origin.x(), ratio), toDevice(origin.y(), ratio), platform.clientWidth(),
                 platform.clientHeight());
    if (!window->rect().contains(device)) return {};
    return window->copy(device).convertToFormat(QImage::Format_RGB32);
}

Colour colourAt(const QImage& image, int x, int y) {
    QRgb p = image.pixel(x, y);
    return static_cast<Colour>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

// Pixels of `area` where the image differs from the back buffer.
int differences(const QImage& shown, const Canvas& canvas, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (colourAt(shown, x, y) != canvas.pixel(x, y)) ++count;
    return count;
}

// Aligned blocks of ratio x ratio pixels in `area` that are not of one colour. A picture
// drawn at logical size and scaled up has none: every logical pixel is such a block.
int mixedBlocks(const QImage& image, const QRect& area, int ratio) {
    int count = 0;
    for (int y = area.top() / ratio * ratio; y + ratio <= area.bottom() + 1; y += ratio)
        for (int x = area.left() / ratio * ratio; x + ratio <= area.right() + 1; x += ratio) {
            QRgb first = image.pixel(x, y);
            bool mixed = false;
            for (int dy = 0; dy < ratio && !mixed; ++dy)
                for (int dx = 0; dx < ratio && !mixed; ++dx)
                    mixed = image.pixel(x + dx, y + dy) != first;
            if (mixed) ++count;
        }
    return count;
}

QMessageBox* openBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

class HiDpiWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ratio = scaleFactor();
        ASSERT_GT(ratio, 1.0) << "runs with QT_SCALE_FACTOR above 1";
        platform = std::make_unique<QtPlatform>(LAB_ASSET_DIR);
        platform->setClientSize(DESIGNED.width(), DESIGNED.height());
        platform->setWindowTitle("TEST WINDOW");
        platform->installMenu({"DESK |", "&Quit", "", ""});
        platform->openWindow();
        platform->setBackground(WHITE);
        platform->clearWindow();
        platform->wait(20);
    }
    void TearDown() override { platform->closeWindow(); }

    QWidget* canvas() { return platform->canvasWidget(); }

    double ratio = 1;
    std::unique_ptr<QtPlatform> platform;
};

TEST_F(HiDpiWindow, TheScreenHasTheRatioOfTheEnvironmentUnrounded) {
    EXPECT_DOUBLE_EQ(canvas()->devicePixelRatioF(), ratio);
    EXPECT_DOUBLE_EQ(platform->window()->windowHandle()->devicePixelRatio(), ratio);
}

TEST_F(HiDpiWindow, ClientSizeAndBackBufferAreInDevicePixels) {
    // The canvas fills the window below the menu bar: the client area is the window's device
    // pixels from the canvas's first row down and across, within a pixel of its logical size
    // times the ratio.
    QImage* window = dynamic_cast<QImage*>(platform->window()->backingStore()->paintDevice());
    ASSERT_NE(window, nullptr);
    const int top = toDevice(canvas()->mapTo(platform->window(), QPoint(0, 0)).y(), ratio);
    EXPECT_EQ(platform->clientWidth(), window->width());
    EXPECT_EQ(platform->clientHeight(), window->height() - top);
    EXPECT_NEAR(platform->clientWidth(), canvas()->width() * ratio, 1.0);
    EXPECT_NEAR(platform->clientHeight(), canvas()->height() * ratio, 1.0);
    // The back buffer holds the client area, and no more than its rounding.
    EXPECT_GE(platform->canvas().width(), platform->clientWidth());
    EXPECT_GE(platform->canvas().height(), platform->clientHeight());
    EXPECT_LE(platform->canvas().width(), platform->clientWidth() + 1);
    EXPECT_LE(platform->canvas().height(), platform->clientHeight() + 1);
}

TEST_F(HiDpiWindow, TheWindowOpensAtTheDesignedSizeOrShrunkToFitTheScreen) {
    const QRect available = platform->window()->screen()->availableGeometry();
    const QSize client = canvas()->size();
    const QRect frame = platform->window()->frameGeometry();
    EXPECT_LE(frame.width(), available.width());
    EXPECT_LE(frame.height(), available.height());
    if (DESIGNED.width() <= available.width() &&
        DESIGNED.height() + WINDOW_CHROME_HEIGHT <= available.height()) {
        EXPECT_EQ(client, DESIGNED);
    } else {
        // Shrunk as far as the screen asks, and no further, in the designed shape.
        EXPECT_TRUE(client.width() == available.width() ||
                    client.height() + WINDOW_CHROME_HEIGHT == available.height())
            << client.width() << "x" << client.height();
        EXPECT_NEAR(static_cast<double>(client.width()) / client.height(),
                    static_cast<double>(DESIGNED.width()) / DESIGNED.height(), 0.005);
    }
}

TEST_F(HiDpiWindow, OnePixelLinesAreOneDevicePixelOnTheScreen) {
    platform->setColour(BLACK);
    platform->setLineWidth(1);
    platform->line(101, 11, 101, 60); // odd device pixels: a scaled-up line would start even
    platform->line(11, 71, 60, 71);
    platform->wait(20);
    QImage shown = shownCanvas(*platform);
    ASSERT_FALSE(shown.isNull());
    for (int y = 15; y <= 55; y += 10) {
        EXPECT_EQ(colourAt(shown, 100, y), WHITE) << "row " << y;
        EXPECT_EQ(colourAt(shown, 101, y), BLACK) << "row " << y;
        EXPECT_EQ(colourAt(shown, 102, y), WHITE) << "row " << y;
    }
    for (int x = 15; x <= 55; x += 10) {
        EXPECT_EQ(colourAt(shown, x, 70), WHITE) << "column " << x;
        EXPECT_EQ(colourAt(shown, x, 71), BLACK) << "column " << x;
        EXPECT_EQ(colourAt(shown, x, 72), WHITE) << "column " << x;
    }
}

TEST_F(HiDpiWindow, TextIsShownInTheDevicePixelsItWasDrawnIn) {
    platform->setColour(BLACK);
    platform->setTransparentText(true);
    platform->setFontName("Arial");
    platform->setFontSize(23);
    const std::string text = "Photonen bei Polarisatoren 1,5";
    const int x = 201, y = 151;
    platform->text(x, y, text);
    platform->wait(20);
    Rect ink = platform->canvas().textInk(text);
    ASSERT_FALSE(ink.empty());
    QRect area(x + ink.x, y + ink.y, ink.width, ink.height);
    QImage shown = shownCanvas(*platform);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(differences(shown, platform->canvas(), area.adjusted(-3, -3, 3, 3)), 0);
    // The glyphs' edges fall between device pixels, not only between logical ones.
    if (ratio == std::floor(ratio)) {
        EXPECT_GT(mixedBlocks(shown, area, static_cast<int>(ratio)), 0);
    }
}

TEST_F(HiDpiWindow, EveryChangedDevicePixelReachesTheScreen) {
    // Small drawings at every offset from the logical grid: the repainted area, rounded back
    // to device pixels as the window system does, must cover each of them.
    platform->setColour(BLACK);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            int left = 300 + 20 * i + i, top = 300 + 20 * j + j;
            platform->filledRectangle(left, top, left + j, top + i);
            platform->wait(11);
        }
    QImage shown = shownCanvas(*platform);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(differences(shown, platform->canvas(), QRect(290, 290, 140, 140)), 0);
}

struct SliderCase {
    const char* name;
    QRect device; // as the laboratory places it: divisible by 2 and by 3
};

void PrintTo(const SliderCase& c, std::ostream* out) { *out << c.name; }

class SliderPlace : public HiDpiWindow, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderPlace, IsTheDevicePlaceInLogicalPixels) {
    const QRect d = GetParam().device;
    platform->applySlider({"cmd1w", "Winkel", d.x(), d.y(), d.width(), d.height()});
    QSlider* s = platform->sliderWidget("cmd1w");
    ASSERT_NE(s, nullptr);
    // The laboratory's place divided by the ratio: exact for these places at 2 and at 1.5.
    auto logical = [this](int v) { return static_cast<int>(std::lround(v / ratio)); };
    EXPECT_EQ(s->geometry(),
              QRect(QPoint(logical(d.left()), logical(d.top())),
                    QPoint(logical(d.right() + 1) - 1, logical(d.bottom() + 1) - 1)));
    EXPECT_TRUE(canvas()->rect().contains(s->geometry()));
}

INSTANTIATE_TEST_SUITE_P(Places, SliderPlace,
                         ::testing::Values(SliderCase{"Horizontal", {300, 600, 450, 30}},
                                           SliderCase{"Vertical", {60, 120, 48, 312}},
                                           SliderCase{"AtTheCorner", {0, 0, 6, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HiDpiWindow, SlidersSideBySideNeitherOverlapNorPartAtAnyRatio) {
    platform->applySlider({"cmd1w", "Winkel", 11, 40, 101, 20});
    platform->applySlider({"cmd2w", "Winkel", 112, 40, 101, 20});
    QRect first = platform->sliderWidget("cmd1w")->geometry();
    QRect second = platform->sliderWidget("cmd2w")->geometry();
    EXPECT_EQ(first.right() + 1, second.left());
}

TEST_F(HiDpiWindow, AMessageBoxStaysOverTheWindow) {
    QRect box, window = platform->window()->frameGeometry();
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QMessageBox* b = openBox()) {
            box = b->frameGeometry();
            b->buttons().at(0)->click();
        }
    });
    answer.start();
    EXPECT_EQ(platform->messageBox(BoxStyle::NOTICE, " Beenden nur mit QUIT!||", 1, " OK "), 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(window.contains(box)) << box.x() << "," << box.y();
    EXPECT_LE(std::abs(box.center().x() - window.center().x()), 2);
}

TEST_F(HiDpiWindow, KeysMouseButtonsResizeAndCloseWorkAsUnscaled) {
    QTest::keyClick(canvas(), Qt::Key_A);
    EXPECT_EQ(platform->nextKey(), "a");

    QWindow* handle = platform->window()->windowHandle();
    QPoint at = canvas()->mapTo(platform->window(), QPoint(100, 100));
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(platform->mouseButtons(), MOUSE_BOTH);
    QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(platform->mouseButtons(), MOUSE_NONE);

    platform->setColour(BLACK);
    const int w = platform->clientWidth(), h = platform->clientHeight();
    platform->filledRectangle(w - 20, h - 20, w - 11, h - 11); // beyond the smaller window
    QSize full = platform->window()->size();
    platform->window()->resize(full * 0.6);
    platform->processEvents();
    EXPECT_EQ(platform->clientWidth(), toDevice(canvas()->width(), ratio));
    EXPECT_LT(platform->clientWidth(), w - 20);
    platform->window()->resize(full);
    platform->processEvents();
    EXPECT_EQ(platform->clientWidth(), w);
    EXPECT_EQ(platform->clientHeight(), h);
    EXPECT_EQ(platform->canvas().pixel(w - 15, h - 15), BLACK);
    platform->wait(20);
    QImage shown = shownCanvas(*platform);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(colourAt(shown, w - 15, h - 15), BLACK);
    EXPECT_EQ(colourAt(shown, w - 25, h - 25), WHITE);

    platform->window()->close();
    platform->processEvents();
    EXPECT_TRUE(platform->closeRequested());
    EXPECT_TRUE(platform->window()->isVisible());
}

} // namespace
} // namespace lab
