#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace korva::host {

/// A row that goes on in another line when it runs out of width. A widget with no size of its own takes the spare room
/// of its line.
class WrappingLayout : public QLayout {
public:
    explicit WrappingLayout(QWidget* parent);

    void addItem(QLayoutItem* item) override { items_.emplace_back(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    struct Line {
        std::vector<QLayoutItem*> items;
        int width = 0;
    };

    std::vector<Line> linesWithin(int width) const;
    QSize largestItem() const;
    int height() const;

    std::vector<std::unique_ptr<QLayoutItem>> items_;
    int width_;
};

} // namespace korva::host
