#pragma once

#include "platform/thread/display.h"

#include <QHeaderView>

#include <functional>

namespace korva::host {

/// The column titles of a list, below their group titles if there are any, with a mark on the sort column.
class ListHeading : public QHeaderView {
public:
    /// `resized` is told of a column whose edge the user has let go.
    ListHeading(const std::shared_ptr<const ListView>& list, std::function<void(int column)> resized);

    QSize sizeHint() const override;
    /// The least width in which the titles of a column can be read.
    int widthFor(int column) const;

    /// A fixed column that would have scrolled away, and the place at which it is held over the others.
    struct Held {
        int column;
        QRect place;
    };
    std::vector<Held> heldColumns() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int column) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool grouped() const;
    /// -1 where no column is held.
    int heldColumnAt(const QPoint& point) const;
    /// The visible columns next to each other that share their group title with this one, from left to right.
    std::vector<int> groupOf(int column) const;
    void paintSortMark(QPainter& painter, const QPointF& centre) const;

    const std::shared_ptr<const ListView>& list_;
    std::function<void(int)> resized_;
    bool pressed_ = false;
    int dragged_ = -1;
};

} // namespace korva::host
