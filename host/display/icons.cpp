/*
 * Draws the icons in code, from lines, arcs and letters on a square of 16 by 16. `iconOf` and
 * `programIcon` wrap a drawing function in an icon engine, which keeps it and runs it whenever Qt
 * asks for the icon, scaled to the size wanted and with the pen in the colour of the icon's state.
 * Colours come from the shared palette.
 */
#include "icons.h"

#include "look.h"

#include <QIconEngine>
#include <QPainter>

#include <functional>

namespace korva::host {
namespace {

using namespace colour;

/// Draws on a square of 16 by 16, with the pen set to the icon's colour.
using Drawing = std::function<void(QPainter&)>;

/// Draws at whatever size is asked for, so an icon is sharp on every screen.
class DrawnIcon : public QIconEngine {
public:
    DrawnIcon(const QColor& ink, Drawing drawing) : ink_(ink), drawing_(std::move(drawing)) {}

    // Qt needs a separate engine when a copied icon is changed, so the colour and the drawing are
    // copied with it.
    QIconEngine* clone() const override { return new DrawnIcon(ink_, drawing_); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Disabled icons turn grey and selected ones take the paper's colour, to show on a dark
        // ground; the other modes use the icon's own.
        const QColor ink = mode == QIcon::Disabled ? kLine.darker(115) : mode == QIcon::Selected ? kPaper : ink_;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The move comes before the scaling, or the offset would be scaled too. In a rectangle of
        // 32 by 32 the scale is 2, and the pen of 1.6 draws 3.2 pixels wide.
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        painter->setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        drawing_(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, and the drawing leaves much of the square
        // untouched.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }

private:
    QColor ink_;
    Drawing drawing_;
};

using Strokes = std::vector<std::vector<QPointF>>;

// A polyline is not closed for you: an outline has to repeat its first point at the end.
void draw(QPainter& painter, const Strokes& strokes) {
    for (const auto& points : strokes)
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

QIcon drawn(const QColor& ink, Drawing drawing) {
    return QIcon(new DrawnIcon(ink, std::move(drawing)));
}

/// Lines, and a part of a circle that runs anticlockwise from `fromDegree`.
QIcon stroked(const QColor& ink, const Strokes& strokes, const QRectF& circle = {}, int fromDegree = 0,
              int degrees = 360) {
    // Captured by value, because the drawing runs long after the arguments are gone.
    return drawn(ink, [=](QPainter& painter) {
        draw(painter, strokes);
        // Without a circle the default rectangle is empty and just the lines are drawn. Qt
        // measures arcs in sixteenths of a degree, so 300 degrees are passed as 4800.
        if (!circle.isEmpty())
            painter.drawArc(circle, fromDegree * 16, degrees * 16);
    });
}

QIcon badge(const QColor& ink, const QString& sign) {
    return drawn(ink, [=](QPainter& painter) {
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont font = painter.font();
        // The size is in units of the square, not of the screen, so the sign grows with the disc:
        // at 32 by 32 it is 22 pixels high.
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(kPaper);
        painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, sign);
    });
}

} // namespace

// None gives a null icon, which takes the picture off a button that had one.
QIcon iconOf(Icon icon) {
    switch (icon) {
    case Icon::None:
        break;
    case Icon::Lookup:
        return stroked(kAccent, {{{10, 10}, {13.5, 13.5}}}, {2.5, 2.5, 8.5, 8.5});
    case Icon::Clear:
        return stroked(kFaintInk, {{{5, 3.5}, {14.5, 3.5}, {14.5, 12.5}, {5, 12.5}, {1.5, 8}, {5, 3.5}},
                                   {{7.5, 6.2}, {11, 9.8}},
                                   {{11, 6.2}, {7.5, 9.8}}});
    case Icon::Refresh:
        // The arc starts at 35 degrees, by the arrowhead, and runs anticlockwise to 335, which
        // leaves a gap of 60 degrees at the right.
        return stroked(kAccent, {{{13, 2}, {13, 5.5}, {9.5, 5.5}}}, {2.5, 3, 10.5, 10.5}, 35, 300);
    case Icon::Insert:
        return stroked(kGood, {{{8, 3}, {8, 13}}, {{3, 8}, {13, 8}}});
    case Icon::Change:
        return stroked(kAccent, {{{2.5, 13.5}, {3.2, 10.2}, {11, 2.4}, {13.6, 5}, {5.8, 12.8}, {2.5, 13.5}}});
    case Icon::Delete:
        return stroked(
            kBad,
            {{{2.5, 4.5}, {13.5, 4.5}}, {{6, 4}, {6, 2}, {10, 2}, {10, 4}}, {{4, 5}, {4.7, 14}, {11.3, 14}, {12, 5}}});
    case Icon::Select:
        return stroked(kGood, {{{5.2, 8.2}, {7.2, 10.2}, {10.8, 6}}}, {1.8, 1.8, 12.4, 12.4});
    case Icon::Exit:
        return stroked(
            kFaintInk,
            {{{7, 2.5}, {2.5, 2.5}, {2.5, 13.5}, {7, 13.5}}, {{6.5, 8}, {14, 8}}, {{11, 5}, {14, 8}, {11, 11}}});
    case Icon::Ok:
    case Icon::Tick:
        return stroked(kGood, {{{3, 8.5}, {6.5, 12}, {13, 4.5}}});
    case Icon::Cancel:
        return stroked(kBad, {{{4, 4}, {12, 12}}, {{12, 4}, {4, 12}}});
    case Icon::Printer:
        return stroked(kAccent, {{{4.5, 5.5}, {4.5, 2}, {11.5, 2}, {11.5, 5.5}},
                                 {{4, 11.5}, {1.8, 11.5}, {1.8, 5.5}, {14.2, 5.5}, {14.2, 11.5}, {12, 11.5}},
                                 {{4.5, 9}, {11.5, 9}, {11.5, 14}, {4.5, 14}, {4.5, 9}}});
    case Icon::Void:
        return stroked(kBad, {{{4.2, 11.8}, {11.8, 4.2}}}, {2.3, 2.3, 11.4, 11.4});
    }
    return {};
}

QIcon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Stop:
        return badge(kBad, "×");
    case MessageIcon::Question:
        return badge(kAccent, "?");
    case MessageIcon::Exclamation:
        return badge(kCaution, "!");
    case MessageIcon::Information:
        return badge(kAccent, "i");
    }
    return {};
}

QIcon programIcon() {
    return drawn(kPaper, [](QPainter& painter) {
        // The pen arrives in the icon's colour. It is put aside so that the ground gets no
        // outline, and brought back for the strokes drawn over it.
        const QPen letter = painter.pen();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAccent);
        painter.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
        painter.setPen(letter);
        draw(painter, {{{5, 4}, {5, 12}}, {{11, 4}, {6.8, 8}, {11.3, 12}}});
    });
}

} // namespace korva::host
