#include "tile.h"

#include "display/look.h"

#include <QKeyEvent>
#include <QStyleOption>
#include <QStylePainter>

#include <cstdlib>

namespace korva::host {
namespace {

constexpr int kIndent = 14;

} // namespace

Tile::Tile(const QString& caption, QString purpose) : QPushButton(caption), purpose_(std::move(purpose)) {}

QSize Tile::sizeHint() const {
    return {fontMetrics().horizontalAdvance(purpose_) + 3 * kIndent, 2 * fontMetrics().height() + 2 * kMargin + kGap};
}

void Tile::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);

    const QRect room = rect().adjusted(kIndent, kMargin, -kIndent, -kMargin);
    // A tile that the login may not open is greyed, caption and all.
    painter.setPen(isEnabled() ? colour::kFaintInk : colour::kLine);
    painter.drawText(room, Qt::AlignBottom, purpose_);
    painter.setFont(QFont(font().family(), font().pointSize() + 1, QFont::Bold));
    painter.setPen(isEnabled() ? colour::kAccent : colour::kFaintInk);
    painter.drawText(room, Qt::AlignTop, text());
}

void Tile::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else if (const QPoint step = stepOf(event->key()); !step.isNull() && event->modifiers() == Qt::NoModifier)
        moveFocus(step);
    else
        QPushButton::keyPressEvent(event);
}

QPoint Tile::stepOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return {-1, 0};
    case Qt::Key_Right:
        return {1, 0};
    case Qt::Key_Up:
        return {0, -1};
    case Qt::Key_Down:
        return {0, 1};
    default:
        return {};
    }
}

// The tiles stand in columns of different lengths: across, the arrow goes to the nearest column and there to the tile
// most level with this one; down and up, it stays in the column.
void Tile::moveFocus(QPoint step) {
    const QPoint here = geometry().center();
    Tile* best = nullptr;
    std::pair<int, int> bestDistance;
    for (Tile* other : parentWidget()->findChildren<Tile*>()) {
        if (other == this || !other->isEnabled() || !other->isVisible())
            continue;
        const QPoint away = other->geometry().center() - here;
        const int along = step.x() != 0 ? away.x() * step.x() : away.y() * step.y();
        const int aside = std::abs(step.x() != 0 ? away.y() : away.x());
        if (along <= 0 || (step.y() != 0 && aside > width() / 2))
            continue;
        if (best == nullptr || std::pair(along, aside) < bestDistance) {
            best = other;
            bestDistance = {along, aside};
        }
    }
    if (best != nullptr)
        best->setFocus(Qt::TabFocusReason);
}

} // namespace korva::host
