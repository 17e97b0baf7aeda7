#include "control_widget.h"
#include "icons.h"
#include "list_heading.h"
#include "look.h"
#include "window_screen.h"

#include <QAbstractItemDelegate>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace korva::host {
namespace {

using Action = Input::Action;

class Cells : public QAbstractTableModel {
public:
    const std::shared_ptr<const ListView>& list() const { return list_; }

    /// Only the counts change, which unlike a reset leaves the columns as they were sized and moved.
    void show(std::shared_ptr<const ListView> list) {
        if (list->columns.size() != list_->columns.size()) {
            beginResetModel();
            list_ = std::move(list);
            return endResetModel();
        }
        const int before = rowCount({});
        const int after = static_cast<int>(list->rows.size());
        if (after > before)
            beginInsertRows({}, before, after - 1);
        else if (after < before)
            beginRemoveRows({}, after, before - 1);
        list_ = std::move(list);
        if (after > before)
            endInsertRows();
        else if (after < before)
            endRemoveRows();
    }

    int rowCount(const QModelIndex&) const override { return static_cast<int>(list_->rows.size()); }
    int columnCount(const QModelIndex&) const override { return static_cast<int>(list_->columns.size()); }

    QVariant data(const QModelIndex& cell, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return QString::fromStdString(list_->rows[cell.row()][cell.column()]).replace('\n', ' ');
    }

private:
    std::shared_ptr<const ListView> list_ = std::make_shared<ListView>();
};

/// Paints the highlight where the window has it. Qt's own selection is never used.
class CellPainter : public QAbstractItemDelegate {
public:
    CellPainter(const Cells& cells, const ControlWidget& list) : cells_(cells), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
        const ListView::Column& column = cells_.list()->columns[cell.column()];
        const bool highlighted = cell.row() == list_.view().choice;
        const bool strong = highlighted && list_.widget().hasFocus();
        if (highlighted)
            painter->fillRect(option.rect, strong ? colour::kAccent : colour::kAccentPale);
        else if ((cells_.list()->firstRowNumber + cell.row()) % 2 != 0)
            painter->fillRect(option.rect, option.palette.alternateBase());

        const QString text = cell.data().toString();
        if (text.isEmpty())
            return;
        if (column.icon != Icon::None) {
            QRect square(0, 0, 16, 16);
            square.moveCenter(option.rect.center());
            return iconOf(column.icon)
                .paint(painter, square, Qt::AlignCenter, strong ? QIcon::Selected : QIcon::Normal);
        }
        const QRect room = option.rect.adjusted(kPadding, 0, -kPadding, 0);
        painter->setPen(strong ? colour::kPaper : option.palette.color(QPalette::Text));
        painter->drawText(room, Qt::AlignVCenter | (column.rightAligned ? Qt::AlignRight : Qt::AlignLeft),
                          option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()));
    }

private:
    const Cells& cells_;
    const ControlWidget& list_;
};

class List : public ControlAs<QTableView> {
public:
    List(WindowScreen& window, int index)
        : ControlAs(window, index), heading_(new ListHeading(cells_.list(), [this](int column) { resized(column); })) {
        setHorizontalHeader(heading_);
        setModel(&cells_);
        setItemDelegate(&painter_);
        setSelectionMode(NoSelection);
        setAutoScroll(false);
        setShowGrid(false);
        setHorizontalScrollMode(ScrollPerPixel);
        setVerticalScrollMode(ScrollPerItem);
        verticalHeader()->hide();
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(rowPitch());

        connect(heading_, &QHeaderView::sectionClicked, this, [this](int column) { sendInTurn(Action::Sort, column); });
        connect(heading_, &QHeaderView::sectionMoved, this, [this](int column, int, int position) {
            if (!refreshing_)
                sendInTurn(Action::MoveColumn, column, position);
        });
        // Scrolling shifts what was painted, the fixed columns with it.
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            viewport()->update();
            heading_->viewport()->update();
        });
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkEdgesSoon(); });
        connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] { checkEdgesSoon(); });
    }

    ~List() override { setModel(nullptr); }

    /// A list that was given a width keeps to it, and leaves the room to what stands beside it.
    Growth growth() const override { return {view().width > 0 ? 0 : 10, 10}; }
    bool tall() const override { return true; }

    QSize sizeHint() const override {
        // A list that is all there is to its window gets more rows than one among the fields of a form.
        const int rows = window_.view().form ? 7 : 16;
        if (view().width > 0)
            return {qRound(view().width * 4 * pixelsPerUnit()), heightFor(rows)};
        const int columns =
            std::accumulate(widths_.begin(), widths_.end(), 0, [](int sum, auto& width) { return sum + width.pixels; });
        return {std::max(columns + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), 320), heightFor(rows)};
    }
    QSize minimumSizeHint() const override { return {160, heightFor(3)}; }

    void takeKey(const Key& key) override {
        const int page = std::max(1, rowsInSight() - 1);
        switch (key.code) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            return send(Action::Move, key.arrow());
        case Qt::Key_PageUp:
            return send(Action::Move, -page);
        case Qt::Key_PageDown:
            return send(Action::Move, page);
        case Qt::Key_Home:
            return send(Action::First);
        case Qt::Key_End:
            return send(Action::Last);
        case Qt::Key_Insert:
            return send(Action::Insert);
        case Qt::Key_Delete:
            return send(Action::Delete);
        case Qt::Key_Left:
        case Qt::Key_Right:
            return horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                                   key.arrow() * viewport()->width() / 4);
        default:
            if (view().locator >= 0 && (key.printable() || key.code == Qt::Key_Backspace))
                window_.passOn(key, view().locator);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { clicked(*event, Action::Choose); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { clicked(*event, Action::Open); }
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}

    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        QPainter painter(viewport());
        QStyleOptionViewItem cell;
        initViewItemOption(&cell);
        const int top = verticalScrollBar()->value();
        const int end = std::min<int>(top + rowsInSight() + 1, list().rows.size());
        for (const auto& [column, place] : heading_->heldColumns()) {
            painter.fillRect(place.left(), 0, place.width(), viewport()->height(), palette().base());
            for (int row = top; row < end; ++row) {
                cell.rect = QRect(place.left(), rowViewportPosition(row), place.width(), rowHeight(row));
                painter_.paint(&painter, cell, cells_.index(row, column));
            }
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        sizeColumns();
        if (event->size().height() != event->oldSize().height())
            revealHighlight();
        checkEdgesSoon();
    }

private:
    struct Width {
        int units = 0;      ///< As the window last gave it.
        size_t longest = 0; ///< The longest text measured so far.
        int pixels = 0;
        bool byUser = false;
    };

    const ListView& list() const { return *cells_.list(); }
    int rowPitch() const { return fontMetrics().height() + 6; }
    int rowsInSight() const { return std::max(1, viewport()->height() / rowPitch()); }
    int heightFor(int rows) const { return heading_->sizeHint().height() + rows * rowPitch() + 2 * frameWidth(); }
    double pixelsPerUnit() const { return fontMetrics().horizontalAdvance('x') * 0.9 / 4; }

    void clicked(const QMouseEvent& event, Action action) {
        if (event.button() != Qt::LeftButton)
            return;
        const int row = rowAt(event.pos().y());
        if (row < 0)
            return sendInTurn(Action::Focus);
        // Rows may come and go before the click has its turn.
        window_.inTurn([this, action, number = list().firstRowNumber + row] {
            const long row = number - list().firstRowNumber;
            if (view().shown && view().enabled && row >= 0 && row < std::ssize(list().rows))
                send(action, static_cast<int>(row));
        });
    }

    void resized(int column) {
        for (int other = 0; other < std::ssize(widths_); ++other)
            widths_[other].pixels = columnWidth(other);
        Width& width = widths_[column];
        width.byUser = true;
        width.units = std::max(1, qRound(width.pixels / pixelsPerUnit()));
        sendInTurn(Action::ResizeColumn, column, width.units);
    }

    void refresh() override {
        const QScopedValueRollback refreshing(refreshing_, true);
        const bool changed = view().list && view().list != cells_.list();
        if (changed) {
            const long top = list().firstRowNumber + verticalScrollBar()->value();
            cells_.show(view().list);
            orderColumns();
            measureColumns();
            sizeColumns();
            updateGeometries();
            verticalScrollBar()->setValue(static_cast<int>(std::clamp<long>(top - list().firstRowNumber, 0, INT_MAX)));
            heading_->viewport()->update();
        }
        const long highlight = list().firstRowNumber + view().choice;
        const Action cause = window_.lastInput().action;
        askedForMore_ = askedForMore_ && cause == Action::Scroll && !changed;
        const bool moved = std::exchange(highlight_, highlight) != highlight;
        const bool byKey = window_.lastInput().control == index_ &&
                           (cause == Action::Move || cause == Action::First || cause == Action::Last);
        const bool sameRows =
            cause == Action::Activated || cause == Action::ResizeColumn || cause == Action::MoveColumn;
        if (cause != Action::Scroll && (moved || byKey || (changed && !sameRows)))
            revealHighlight();
        viewport()->update();
        checkEdgesSoon();
    }

    void revealHighlight() {
        if (const int row = view().choice; row >= 0)
            verticalScrollBar()->setValue(std::clamp(verticalScrollBar()->value(), row - rowsInSight() + 1, row));
    }

    void orderColumns() {
        for (int position = 0; position < std::ssize(list().order); ++position)
            heading_->moveSection(heading_->visualIndex(list().order[position]), position);
    }

    /// The window's widths are the least: a column widens for its titles and for the codes, dates and figures in it.
    /// A longer text further down a long list widens its column too, into the room that the list has to spare and
    /// beyond it by widening the window, so that the text is not cut short and the last column stays in sight.
    void measureColumns() {
        widths_.resize(list().columns.size());
        for (int index = 0; index < std::ssize(widths_); ++index) {
            const ListView::Column& column = list().columns[index];
            Width& width = widths_[index];
            // While the list is shown, only the user changes a width that it has.
            if (width.units != column.width)
                width = {column.width, 0, qRound(column.width * pixelsPerUnit()),
                         isVisible() && width.units > 0 && column.width > 0};
            if (width.byUser || column.width == 0)
                continue;
            width.pixels = std::max(width.pixels, heading_->widthFor(index));
            if (column.icon == Icon::None)
                widen(index);
        }
        if (!isVisible())
            return updateGeometry();
        // Only a browse's or a lookup's list, which is all there is to its window, widens it: the short lists of a form
        // keep a scroll bar instead, as does a list that was given a width and does not grow with its window, and one
        // whose widths the user has taken in hand, so that the window does not grow under the mouse.
        int over = -viewport()->width();
        for (const Width& width : widths_)
            over += width.pixels;
        if (over > 0 && view().width == 0 && !window_.view().form && std::ranges::none_of(widths_, &Width::byUser))
            window_.widenBy(over);
    }

    /// Widens a column for the texts in its rows.

    void widen(int index) {
        const int widestText = 30 * fontMetrics().horizontalAdvance('0');
        Width& width = widths_[index];
        for (const std::vector<std::string>& row : list().rows) {
            // Measuring is slow, and a much shorter text is not a wider one.
            if (row[index].size() + 2 < width.longest)
                continue;
            width.longest = std::max(width.longest, row[index].size());
            const int text = fontMetrics().horizontalAdvance(QString::fromStdString(row[index]));
            width.pixels = std::max(width.pixels, std::min(text, widestText) + 2 * kPadding + 2);
        }
    }

    /// Spare room goes to the columns in proportion, until the user takes the widths in hand.
    void sizeColumns() {
        const bool byUser = std::ranges::any_of(widths_, &Width::byUser);
        int wanted = 0;
        for (const Width& width : widths_)
            wanted += width.pixels;
        int spare = byUser ? 0 : std::max(0, viewport()->width() - wanted);
        for (int column = 0; column < std::ssize(widths_); ++column) {
            const int pixels = widths_[column].pixels;
            setColumnHidden(column, pixels == 0);
            if (pixels == 0)
                continue;
            const int share = spare * pixels / wanted;
            setColumnWidth(column, pixels + share);
            spare -= share;
            wanted -= pixels;
        }
    }

    void checkEdgesSoon() {
        QTimer::singleShot(0, this, [this] {
            if (edgeInSight() == 0 || std::exchange(askedForMore_, true))
                return;
            window_.inTurn([this] {
                if (const int edge = edgeInSight())
                    send(Action::Scroll, edge);
                else
                    askedForMore_ = false;
            });
        });
    }

    /// 1 or -1 when the last or the first of the rows held can be seen and there are more beyond it, else 0.
    int edgeInSight() const {
        const QScrollBar& bar = *verticalScrollBar();
        if (!isVisible() || bar.isSliderDown())
            return 0;
        if (list().moreBelow && bar.value() == bar.maximum())
            return 1;
        return list().moreAbove && bar.value() == 0 ? -1 : 0;
    }

    Cells cells_;
    CellPainter painter_{cells_, *this};
    ListHeading* heading_;
    std::vector<Width> widths_;
    long highlight_ = -1;
    bool refreshing_ = false;
    bool askedForMore_ = false;
};

} // namespace

ControlWidget* makeList(WindowScreen& window, int index) {
    return new List(window, index);
}

} // namespace korva::host
