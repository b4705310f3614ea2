// The reference for the raster's speed: the back buffer that the Qt adapter drew into before
// the raster, a QImage painted with QPainter, kept here unchanged but for its name. Only
// bench/ builds it, to draw the same recorded laboratory passes as the raster.
#pragma once

#include "platform.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

class QPainter;

namespace lab::reference {

QColor toQColor(Colour colour);
Colour fromQRgb(unsigned int rgb);

class QPainterCanvas {
public:
    QPainterCanvas(int width, int height, Colour background);

    // Keeps what is drawn; new area gets the background colour.
    void resize(int width, int height);
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }
    Colour pixel(int x, int y) const;

    // The rectangle changed since the last call, then empty again.
    QRect takeDirty();

    void setBackground(Colour colour) { background_ = colour; }
    Colour background() const { return background_; }
    void clear();

    void setColour(Colour colour) { colour_ = colour; }
    Colour colour() const { return colour_; }
    void setTextBackground(Colour colour) { textBackground_ = colour; }
    Colour textBackground() const { return textBackground_; }
    void setTransparentText(bool transparent) { transparentText_ = transparent; }
    bool transparentText() const { return transparentText_; }
    void setLineWidth(int width) { lineWidth_ = width < 1 ? 1 : width; }
    int lineWidth() const { return lineWidth_; }
    void setFontName(const std::string& name);
    void setFontSize(double pixels);
    double fontSize() const { return fontSize_; }
    void setFontBold(bool bold);
    const QFont& font() const { return font_; }
    // Size of one character cell of the current font, for text at a row and column.
    int cellWidth() const;
    int cellHeight() const;
    // For tests: how many fonts are kept resolved.
    size_t fontsKept() const { return fonts_.size(); }

    void line(double x1, double y1, double x2, double y2);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void polyline(const std::vector<PointF>& points);
    void filledPolygon(const std::vector<PointF>& points);
    void rectangle(double x1, double y1, double x2, double y2);
    void filledRectangle(double x1, double y1, double x2, double y2);
    void circle(double cx, double cy, double radius);
    void disc(double cx, double cy, double radius);
    void text(double x, double y, const std::string& utf8);
    void textAtCell(int row, int column, const std::string& utf8);

    ScreenImage save(int x1, int y1, int x2, int y2) const;
    void put(int x, int y, const ScreenImage& image);

    // A picture scaled into the rectangle; a null image draws a placeholder frame.
    void drawImage(const QImage& picture, double x, double y, double width, double height,
                   const QString& nameForPlaceholder);

private:
    // A text laid out once in one font, for the texts that every pass draws again.
    struct LaidOutText {
        QStaticText text;
        double width;
    };
    struct FontEntry {
        QFont font;
        QFontMetrics metrics;
        mutable std::unordered_map<QString, LaidOutText> texts;
    };
    const LaidOutText& laidOut(const QString& text) const;
    void markDirty(const QRectF& area, int margin);

    // Texts replacing texts. The laboratories overwrite a number or a label with a new text
    // at the same place, padded with blanks; in a proportional font blanks are narrower than
    // digits and signs, so the padding alone may leave a piece of a longer earlier text.
    // An opaque text therefore also paints its background over the cell of the earlier
    // opaque text that began at the same pixel. A cell is forgotten once something else
    // covers it all (clearing, a picture, a filled rectangle).
    QRectF replaceEarlierText(double x, double y, const QRectF& cell, QPainter& painter);
    void forgetTextsUnder(const QRectF& area);
    std::map<std::pair<long, long>, QRectF> opaqueTexts_; // by top-left pixel

    void fontChanged();
    const QFontMetrics& metrics() const;

    QImage image_;
    QRect dirty_;
    Colour background_;
    Colour colour_ = 0x000000;
    Colour textBackground_ = 0xFFFFFF;
    bool transparentText_ = false;
    int lineWidth_ = 1;
    double fontSize_ = 12;
    QFont font_;
    // Entries never change once made, so copies of a canvas may share them.
    std::map<QString, std::shared_ptr<const FontEntry>> fonts_;
    std::shared_ptr<const FontEntry> currentFont_;
    PointF current_;
};

} // namespace lab::reference
