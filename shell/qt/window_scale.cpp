#include "window_scale.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace lab {

namespace {

bool isWhole(double ratio) { return ratio == std::floor(ratio); }

} // namespace

QSize fitClientSize(QSize designed, QSize available) {
    const int roomWidth = std::max(available.width(), 1);
    const int roomHeight = std::max(available.height() - WINDOW_CHROME_HEIGHT, 1);
    if (designed.width() <= roomWidth && designed.height() <= roomHeight) return designed;
    // The laboratories scale each axis by itself, so only the designed shape keeps circles
    // round.
    const double scale = std::min(static_cast<double>(roomWidth) / designed.width(),
                                  static_cast<double>(roomHeight) / designed.height());
    return {std::max(1, static_cast<int>(designed.width() * scale)),
            std::max(1, static_cast<int>(designed.height() * scale))};
}

QSize defaultClientSize(QSize designed, const QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return designed;
    return fitClientSize(designed, screen->availableGeometry().size());
}

int toDevice(int logical, double ratio) { return static_cast<int>(std::lround(logical * ratio)); }

QRect toLogical(const QRect& device, double ratio) {
    auto edge = [ratio](int d) { return static_cast<int>(std::lround(d / ratio)); };
    const int left = edge(device.x()), top = edge(device.y());
    return {left, top, edge(device.x() + device.width()) - left,
            edge(device.y() + device.height()) - top};
}

QRect logicalCover(const QRect& device, double ratio) {
    if (device.isEmpty()) return {};
    const int left = static_cast<int>(std::floor(device.x() / ratio));
    const int top = static_cast<int>(std::floor(device.y() / ratio));
    const int right = static_cast<int>(std::ceil((device.x() + device.width()) / ratio));
    const int bottom = static_cast<int>(std::ceil((device.y() + device.height()) / ratio));
    return {left, top, right - left, bottom - top};
}

QRect deviceCover(const QRect& logical, double ratio) {
    if (logical.isEmpty()) return {};
    const int left = static_cast<int>(std::floor(logical.x() * ratio));
    const int top = static_cast<int>(std::floor(logical.y() * ratio));
    const int right = static_cast<int>(std::ceil((logical.x() + logical.width()) * ratio));
    const int bottom = static_cast<int>(std::ceil((logical.y() + logical.height()) * ratio));
    QRect cover(left, top, right - left, bottom - top);
    // The painter clips to Qt's own rounding of the area, which takes its corner and its size
    // to device pixels each rounded: at a fractional ratio that may reach a device pixel
    // further. Painting beyond the clip costs nothing.
    return isWhole(ratio) ? cover : cover.adjusted(-1, -1, 1, 1);
}

} // namespace lab
