/*
 * Sets items side by side and starts a new line where the width runs out, with each line as high
 * as the tallest item. linesWithin() breaks the lines both for the size hints and for
 * setGeometry(). The height asked for rests on width_, the width last given, so setGeometry() asks
 * for another layout pass when a new width changes that height.
 */
#include "wrapping_layout.h"

#include "look.h"

#include <QWidget>

#include <algorithm>

namespace korva::host {
namespace {

bool stretches(const QLayoutItem* item) {
    return item->sizeHint().width() <= 0;
}

int widestLine() {
    return largestWindow().width() - 2 * kMargin;
}

} // namespace

WrappingLayout::WrappingLayout(QWidget* parent)
    : QLayout(parent), width_(parent->isVisible() ? parent->width() : widestLine()) {}

QLayoutItem* WrappingLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[index].get() : nullptr;
}

QLayoutItem* WrappingLayout::takeAt(int index) {
    if (itemAt(index) == nullptr)
        return nullptr;
    QLayoutItem* item = items_[index].release();
    items_.erase(items_.begin() + index);
    return item;
}

std::vector<WrappingLayout::Line> WrappingLayout::linesWithin(int width) const {
    // One empty line from the start, so front() and back() have something to refer to even without
    // items.
    std::vector<Line> lines(1);
    for (const auto& item : items_) {
        const int wanted = item->sizeHint().width();
        // An item wider than the width still gets a line to itself. With spacing 6 and width 200,
        // items of 90, 80 and 50 break before the third, as 176 + 6 + 50 is 232.
        if (!lines.back().items.empty() && lines.back().width + spacing() + wanted > width)
            lines.emplace_back();
        Line& line = lines.back();
        line.width += wanted + (line.items.empty() ? 0 : spacing());
        line.items.push_back(item.get());
    }
    return lines;
}

QSize WrappingLayout::largestItem() const {
    QSize largest(0, 0);
    for (const auto& item : items_)
        largest = largest.expandedTo(item->sizeHint());
    return largest;
}

int WrappingLayout::height() const {
    // Three lines of 20 with spacing 6 take 3 * 26 - 6 = 72; without items it is 0.
    return static_cast<int>(linesWithin(width_).size()) * (largestItem().height() + spacing()) - spacing();
}

QSize WrappingLayout::sizeHint() const {
    return {std::min(linesWithin(QWIDGETSIZE_MAX).front().width, widestLine()), height()};
}

QSize WrappingLayout::minimumSize() const {
    return {largestItem().width(), height()};
}

void WrappingLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int lineHeight = largestItem().height();
    int y = rect.top();
    for (const Line& line : linesWithin(rect.width())) {
        // A line of 180 in 300 leaves 120, so two stretching items get 60 each. The 1 avoids a
        // division by zero.
        const int spare = (rect.width() - line.width) / std::max<int>(1, std::ranges::count_if(line.items, stretches));
        int x = rect.left();
        for (QLayoutItem* item : line.items) {
            const int width = stretches(item) ? spare : item->sizeHint().width();
            item->setGeometry({x, y, width, lineHeight});
            x += width + spacing();
        }
        y += lineHeight + spacing();
    }

    // Not heightForWidth: with that, a scroll area would rather scroll than make a list shorter.
    const int before = height();
    width_ = rect.width();
    // Queued, since a layout pass is under way; Qt drops the call if this layout is gone by then.
    if (height() != before)
        QMetaObject::invokeMethod(
            this,
            [this] {
                invalidate();
                parentWidget()->updateGeometry();
            },
            Qt::QueuedConnection);
}

} // namespace korva::host
