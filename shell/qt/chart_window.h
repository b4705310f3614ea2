// The chart window: a top-level window beside the main window that shows a chart drawn by the
// raster's chart drawing at the window's size in device pixels, with a check box that shows
// or hides the predictions.
//
// It keeps to itself: it reports nothing to the program, so the program's queued menus, keys
// and close requests stay as they were, and the guard of the message boxes lets its input
// through (it changes nothing the box is asking about).
#pragma once

#include "canvas.h"
#include "canvas_widget.h"
#include "message_box.h"
#include "platform.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QKeyEvent;

namespace lab {

// The chart's area: drawn anew whenever its size in device pixels changes.
class ChartView : public CanvasWidget {
public:
    ChartView(Canvas& canvas, std::function<void()> redraw, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const Canvas& shown_;
    std::function<void()> redraw_;
};

class ChartWindow : public QWidget {
public:
    explicit ChartWindow(std::shared_ptr<FontLibrary> fonts);
    ~ChartWindow() override;

    void setChart(const Chart& chart);
    const Chart& chart() const { return chart_; }
    bool showsPredictions() const;
    QCheckBox* option() const { return option_; }
    ChartView* view() const { return view_; }
    // What the view shows, in device pixels.
    const Canvas& canvas() const { return canvas_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Draws the chart at the view's size and shows it.
    void redraw();

    Chart chart_;
    Canvas canvas_;
    QCheckBox* option_ = nullptr; // owned by the window
    ChartView* view_ = nullptr;   // owned by the window
};

} // namespace lab
