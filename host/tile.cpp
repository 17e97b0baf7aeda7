#include "tile.h"

#include "display/look.h"

#include <QKeyEvent>
#include <QStyleOption>
#include <QStylePainter>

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
    else
        QPushButton::keyPressEvent(event);
}

} // namespace korva::host
