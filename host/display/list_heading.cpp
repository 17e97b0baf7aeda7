/*
 * Paints and handles the title row of a list, reading the titles, order and sort state afresh from
 * the shared list at each use. Painting runs in two passes: the base class draws the scrolled
 * sections, then the held columns go over them through the same paintSection(). A mouse press
 * either sorts by a held column at once or goes to the base class, and a column resized during
 * such a press is reported once, on release.
 */
#include "list_heading.h"

#include "look.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace korva::host {
namespace {

constexpr int kSortMarkWidth = 10;

} // namespace

// The list is kept as a reference to the owner's pointer, so a list put in its place shows up here
// without a call. That pointer must outlive the heading.
ListHeading::ListHeading(const std::shared_ptr<const ListView>& list, std::function<void(int)> resized)
    : QHeaderView(Qt::Horizontal), list_(list), resized_(std::move(resized)) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setMinimumSectionSize(16);
    connect(this, &QHeaderView::sectionResized, this, [this](int column) {
        // Widths also change when the program sets them; only a change made while the button is
        // down counts as the user's.
        if (pressed_)
            dragged_ = column;
        // A group title spans several sections, and held columns lie over others, so one new width
        // can alter what is seen elsewhere.
        viewport()->update();
    });
}

bool ListHeading::grouped() const {
    return std::ranges::any_of(list_->columns, [](auto& column) { return column.width > 0 && !column.group.empty(); });
}

QSize ListHeading::sizeHint() const {
    return {length(), grouped() ? 2 * (fontMetrics().height() + 5) : lineHeight(fontMetrics())};
}

std::vector<int> ListHeading::groupOf(int column) const {
    std::vector<int> run;
    // A run ends at the first visible column of another group, and is dropped unless it holds the
    // column asked for. With groups A, B, A, A in columns 0 to 3, asking for 3 collects 0, clears
    // it at 1 and returns 2 and 3. Hidden columns do not break a run.
    for (const int other : list_->order) {
        if (list_->columns[other].width == 0)
            continue;
        if (list_->columns[other].group == list_->columns[column].group)
            run.push_back(other);
        else if (std::ranges::count(run, column) > 0)
            break;
        else
            run.clear();
    }
    return run;
}

int ListHeading::widthFor(int column) const {
    const auto room = [&](const std::string& text) {
        return fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 2 * kPadding + 2;
    };
    const ListView::Column& titles = list_->columns[column];
    // A hidden column may belong to no run, and the division below needs at least 1.
    const int sharers = std::max<int>(1, groupOf(column).size());
    // The sharers carry the group title together. If it needs 100 pixels and three share it, each
    // gives 33 + 1, and the extra pixel makes up for the rounding down.
    return std::max(room(titles.title) + (column == list_->sortColumn ? kSortMarkWidth : 0),
                    room(titles.group) / sharers + 1);
}

std::vector<ListHeading::Held> ListHeading::heldColumns() const {
    std::vector<Held> held;
    int left = 0;
    for (const int column : list_->order) {
        const QRect place(left, 0, sectionSize(column), height());
        // However narrow the window, the other columns must keep some room to pass through.
        if (!list_->columns[column].fixed || place.right() > width() * 3 / 4)
            continue;
        // A column is held only once its own position has passed its stopping place. With fixed
        // columns of 100 and 80 pixels, scrolling by 30 puts them at -30 and 70, so they are held
        // at 0 and 100.
        if (sectionViewportPosition(column) < left)
            held.push_back({column, place});
        // A fixed column still in its natural place takes up room too, so that the next one stops
        // beside it.
        left += place.width();
    }
    return held;
}

int ListHeading::heldColumnAt(const QPoint& point) const {
    for (const auto& [column, place] : heldColumns())
        if (place.contains(point))
            return column;
    return -1;
}

void ListHeading::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    for (const auto& [column, place] : heldColumns())
        paintSection(&painter, place, column);
}

void ListHeading::paintSection(QPainter* painter, const QRect& rect, int column) const {
    const ListView::Column& titles = list_->columns[column];
    const bool sorted = column == list_->sortColumn;
    QRect own = rect;
    painter->setClipRect(rect);
    painter->fillRect(rect, colour::kReadOnly);
    painter->setPen(colour::kInk);
    const auto rule = [&](const QRect& cell) {
        painter->fillRect(cell.right(), cell.top(), 1, cell.height(), colour::kLine);
        painter->fillRect(cell.left(), cell.bottom(), cell.width(), 1, colour::kLine);
    };

    // The band covers the whole run but is clipped to this section, so each section paints its
    // slice of one centred title. The band's right rule falls in the last section, which leaves no
    // line inside the group.
    if (const std::vector<int> group = groupOf(column); !titles.group.empty() && !group.empty()) {
        QRect band = rect;
        band.setHeight(rect.height() / 2);
        band.setLeft(sectionViewportPosition(group.front()));
        band.setRight(sectionViewportPosition(group.back()) + sectionSize(group.back()) - 1);
        painter->drawText(band, Qt::AlignCenter, QString::fromStdString(titles.group));
        rule(band);
        own.setTop(band.bottom() + 1);
    }
    rule(own);

    QRect room = own.adjusted(kPadding, 0, -kPadding, 0);
    // The mark stands at the side away from the text, and its width is taken from the room before
    // the title is shortened.
    if (sorted) {
        paintSortMark(*painter,
                      QPointF(titles.rightAligned ? room.left() + 3 : room.right() - 3, room.center().y() + 1));
        room.adjust(titles.rightAligned ? kSortMarkWidth : 0, 0, titles.rightAligned ? 0 : -kSortMarkWidth, 0);
        painter->setPen(colour::kAccent);
    }
    const auto side = titles.icon != Icon::None ? Qt::AlignHCenter
                      : titles.rightAligned     ? Qt::AlignRight
                                                : Qt::AlignLeft;
    painter->drawText(room, Qt::AlignVCenter | side,
                      fontMetrics().elidedText(QString::fromStdString(titles.title), Qt::ElideRight, room.width()));
}

void ListHeading::paintSortMark(QPainter& painter, const QPointF& centre) const {
    // y grows downwards, so a positive tip points down for a descending sort.
    const double tip = list_->descending ? 2.5 : -2.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::kAccent);
    painter.drawPolygon(QPolygonF({{0, tip}, {-4, -tip}, {4, -tip}}).translated(centre));
    painter.restore();
}

void ListHeading::mousePressEvent(QMouseEvent* event) {
    // The base class would find the section that has scrolled beneath the held one. As pressed_
    // stays false, the release is dropped too.
    if (const int column = heldColumnAt(event->pos()); column >= 0)
        return sectionClicked(column);
    pressed_ = true;
    QHeaderView::mousePressEvent(event);
}

void ListHeading::mouseReleaseEvent(QMouseEvent* event) {
    if (!std::exchange(pressed_, false))
        return;
    QHeaderView::mouseReleaseEvent(event);
    // dragged_ is cleared before the callback runs, so one drag is reported once.
    if (dragged_ >= 0)
        resized_(std::exchange(dragged_, -1));
}

} // namespace korva::host
