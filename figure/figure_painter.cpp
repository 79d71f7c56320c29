/*
 * Lays the figure out once, then paints the page back to front from that one layout, so that the
 * frame and its ticks lie over the boxes. The steps share one painter, whose pen and brush stay as
 * the step before left them, so each step sets what it needs before it draws. The font is set
 * once, ahead of all text.
 */
#include "figure/figure_painter.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>

namespace vantrelo {

namespace {

QColor qcolor(tcolor c) { return QColor(c.red, c.green, c.blue); }

QRectF qrect(const pixel_rect &r) { return QRectF(r.left, r.top, r.width, r.height); }

// The pixels a rectangle touches, at least one.
QRect touched_pixels(const pixel_rect &r) {
    const int left = static_cast<int>(std::floor(r.left));
    const int top = static_cast<int>(std::floor(r.top));
    const int right = std::max(left + 1, static_cast<int>(std::ceil(r.left + r.width)));
    const int bottom = std::max(top + 1, static_cast<int>(std::ceil(r.top + r.height)));
    // QRect counts both corner points as inside, hence the -1. A left of 2.3 and a width of 1.5
    // end at 3.8, so left is 2, right is 4 and columns 2 and 3 are filled; a width of 0 at 2 still
    // fills column 2.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString qtext(const std::string &text) { return QString::fromStdString(text); }

// One filled rectangle per box, so that a vector file holds each box as one element. Runs of
// boxes share a brush: the painter changes state only when the colour changes.
void paint_boxes(QPainter &painter, const figure &f, const figure_layout &layout, box_edges edges) {
    constexpr double seal_width = 0.5;
    // Whole-pixel boxes keep this setting: an outline would spill past the pixels they touch.
    painter.setPen(Qt::NoPen);
    int brush_degree = 0;
    // A first box of degree 0 equals the initial brush_degree, so only this flag makes it set its
    // colour.
    bool brush_set = false;
    for (const figure_box &b : f.boxes) {
        const std::optional<pixel_rect> area = pixel_area(layout, b.area);
        if (!area)
            continue;
        if (!brush_set || b.degree != brush_degree) {
            const QColor color = qcolor(degree_color(b.degree));
            painter.setBrush(color);
            // The pen has to change together with the brush, or a box would be outlined in the
            // colour of the previous run. Mitred joins keep the outline's corners square.
            if (edges == box_edges::sealed)
                painter.setPen(
                    QPen(color, seal_width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            brush_degree = b.degree;
            brush_set = true;
        }
        if (edges == box_edges::whole_pixels)
            painter.drawRect(touched_pixels(*area));
        else
            painter.drawRect(qrect(*area));
    }
}

void paint_axes(QPainter &painter, const figure_layout &layout) {
    const pixel_rect &p = layout.plot;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    // A polyline does not close itself, so the first corner comes again as the fifth.
    const QPointF corners[5] = {{p.left, p.top},
                                {p.left + p.width, p.top},
                                {p.left + p.width, p.top + p.height},
                                {p.left, p.top + p.height},
                                {p.left, p.top}};
    painter.drawPolyline(corners, 5);
    const double bottom = p.top + p.height;
    const double line = figure_line_height;
    for (const axis_tick &t : layout.x_ticks) {
        painter.drawLine(QPointF(t.at, bottom), QPointF(t.at, bottom + figure_tick_length));
        // The rectangle reaches 50 pixels to either side of the tick, so centring the text in it
        // centres the label under the tick: a tick at 200 gets 150 to 250.
        painter.drawText(QRectF(t.at - 50, bottom + figure_tick_length + 2, 100, line),
                         Qt::AlignHCenter | Qt::AlignTop, qtext(t.label));
    }
    for (const axis_tick &t : layout.y_ticks) {
        painter.drawLine(QPointF(p.left - figure_tick_length, t.at), QPointF(p.left, t.at));
        // The rectangle runs from the page's left edge to 3 pixels short of the tick, so
        // right-aligned labels of different lengths all end beside their ticks.
        painter.drawText(QRectF(0, t.at - line / 2, p.left - figure_tick_length - 3, line),
                         Qt::AlignRight | Qt::AlignVCenter, qtext(t.label));
    }
}

void paint_legend(QPainter &painter, const figure_layout &layout) {
    for (const legend_entry &e : layout.legend) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(e.color));
        painter.drawRect(qrect(e.swatch));
        painter.setPen(Qt::black);
        const double left = e.swatch.left + e.swatch.width + 4;
        const double top = e.swatch.top - (figure_line_height - e.swatch.height) / 2;
        painter.drawText(QRectF(left, top, 1000, figure_line_height),
                         Qt::AlignLeft | Qt::AlignVCenter, qtext(e.text));
    }
}

void paint_caption(QPainter &painter, const figure &f, const figure_layout &layout) {
    painter.setPen(Qt::black);
    for (const text_line &line : layout.caption) {
        painter.drawText(QRectF(line.left, line.top, f.width - line.left, figure_line_height),
                         Qt::AlignLeft | Qt::AlignVCenter, qtext(line.text));
    }
}

} // namespace

void paint_figure(QPainter &painter, const figure &f, box_edges edges) {
    // Comes before the first stroke, so a layout that throws leaves the device unpainted.
    const figure_layout layout = lay_out(f);
    painter.fillRect(QRectF(0, 0, f.width, f.height), Qt::white);
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, keeps the text in proportion to the layout whatever the
    // device's resolution.
    font.setPixelSize(static_cast<int>(figure_font_pixels));
    painter.setFont(font);
    paint_boxes(painter, f, layout, edges);
    paint_axes(painter, layout);
    paint_legend(painter, layout);
    paint_caption(painter, f, layout);
}

} // namespace vantrelo
