// Drawing a chart (platform.h's Chart) into a raster canvas of any size: axes with ticks and
// labels, the measured points with their error bars and, on request, the predictions and
// curves. Every platform's chart window shows this drawing, so it looks the same everywhere.
#pragma once

#include "canvas.h"
#include "platform.h"

namespace lab {

// Where the plot area lies in a canvas of a given size, and how values map to its pixels.
struct ChartGeometry {
    int left = 0, top = 0, right = 0, bottom = 0; // the plot area, corners inclusive
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    double toX(double x) const { return left + (x - xMin) / (xMax - xMin) * (right - left); }
    double toY(double y) const { return bottom - (y - yMin) / (yMax - yMin) * (bottom - top); }
};

ChartGeometry chartGeometry(const Chart& chart, int width, int height);

// Paints the whole canvas.
void drawChart(Canvas& canvas, const Chart& chart, bool showPredictions);

} // namespace lab
