/*
 * Shows a query as a scrolling list of which only a stretch of rows is held in memory. SetView
 * comes first, because the other settings look up its columns. Before a fresh read, narrow gives
 * the pager its order and condition; fill, fillAround and extend then bring in pages, and
 * highlight puts the chosen row into the record buffer and tells the handlers. describe hands the
 * display a cached copy that a change of rows or columns discards. Locator and SortBar steer the
 * list from outside, by rereading it or changing its sort column.
 */
#include "zubsql1.h"

#include "window.h"

#include <algorithm>
#include <fmt/core.h>

namespace korva {
namespace {

constexpr int kPageRows = 100;
// After scrolling past this, extend drops rows at the far end: 300 held and 100 more read means
// 100 let go.
constexpr int kMostRowsHeld = 3 * kPageRows;

} // namespace

ListColumn::ListColumn(std::string title, Binding field, int width, const char* picture)
    : look{.title = std::move(title), .width = width}, field(field), picture(picture) {}

ListColumn::ListColumn(std::string title, Binding field, int width, Icon icon)
    : look{.title = std::move(title), .width = width, .icon = icon}, field(field) {}

ListColumn::ListColumn(std::string title, Sql expression, int width, const char* picture)
    : look{.title = std::move(title), .width = width}, expression(std::move(expression)), picture(picture) {}

ListColumn ListColumn::under(std::string heading) && {
    look.group = std::move(heading);
    return std::move(*this);
}

ListColumn ListColumn::fixed() && {
    look.fixed = true;
    return std::move(*this);
}

ListColumn ListColumn::sortedBy(Binding field) && {
    sortField = field;
    return std::move(*this);
}

UpdateButtons::UpdateButtons(Window& window, const std::string& suffix)
    : insert(window.button("INSERT" + suffix, "&Insert", Icon::Insert).tip("Insert new record.")),
      change(window.button("CHANGE" + suffix, "&Change", Icon::Change).tip("Change current record.")),
      remove(window.button("DELETE" + suffix, "&Delete", Icon::Delete).tip("Delete current record.")),
      row(window.row(insert, change, remove)) {}

void UpdateButtons::giveWayToId() const {
    insert.text("I&nsert");
}

ZUBSQL1::ZUBSQL1(Window& window, std::string name) : Control(window, Kind::List, std::move(name)) {}

// Starts over with a new pager, since slots are positions in the rows of one particular pager. The
// sort column is forgotten too, so ResetSortColumn has to come after this call.
ZUBSQL1& ZUBSQL1::SetView(Query rows, std::vector<ListColumn> columns, const std::vector<Binding>& carried) {
    pager_.emplace(window_.ctx.db, std::move(rows));
    columns_.clear();
    rows_.clear();
    view_ = {};
    for (ListColumn& column : columns) {
        const int slot = column.field ? pager_->select(column.field) : pager_->select(column.expression);
        const Picture picture = column.picture != nullptr ? column.picture : pager_->columnOf(slot).picture();
        column.look.rightAligned = picture.numeric() && column.look.icon == Icon::None;
        // A column may show one thing and sort by another. Without a sort field of its own it
        // sorts by what it shows.
        const int sortSlot = column.sortField ? pager_->select(column.sortField) : slot;
        columns_.push_back({column.field, slot, picture, {}, sortSlot});
        view_.order.push_back(static_cast<int>(view_.columns.size()));
        view_.columns.push_back(std::move(column.look));
    }
    // These fields are read with every row but get no column.
    for (const Binding field : carried)
        pager_->select(field);
    rowsChanged();
    return *this;
}

ZUBSQL1& ZUBSQL1::SetWhereClause(std::function<Sql()> condition) {
    whereClause_ = std::move(condition);
    return *this;
}

ZUBSQL1& ZUBSQL1::SaveBrowseFormat(std::string id) {
    formatId_ = std::move(id);
    return *this;
}

ZUBSQL1& ZUBSQL1::InitUpdate(const UpdateButtons& buttons, std::function<Response(Request)> update,
                             Handler afterUpdate) {
    buttons_.emplace(buttons);
    update_ = std::move(update);
    afterUpdate_ = std::move(afterUpdate);
    buttons.row.enabledWhen([this] { return enabled() && !window_.viewOnly(); });
    // Insert has no condition on rows, unlike the other two, because it must work in an empty
    // list.
    buttons.insert.onAccepted([this] { CallUpdate(Request::Insert); });
    buttons.change.enabledWhen([this] { return HasRows(); }).onAccepted([this] { CallUpdate(Request::Change); });
    buttons.remove.enabledWhen([this] { return HasRows(); }).onAccepted([this] { CallUpdate(Request::Delete); });
    return *this;
}

ZUBSQL1& ZUBSQL1::InitSelect(Control& button) {
    selectButton_ = &button.enabledWhen([this] { return HasRows(); });
    return *this;
}

ZUBSQL1& ZUBSQL1::OnOpen(Handler handler) {
    onOpen_ = std::move(handler);
    return *this;
}

// The link goes both ways: the list reads the locator's text for its condition, and the locator
// rereads its lists after a search. Several lists may share one locator.
ZUBSQL1& ZUBSQL1::InitLocator(Locator& locator) {
    locator_ = &locator;
    locator.lists_.push_back(this);
    return *this;
}

ZUBSQL1& ZUBSQL1::OnNewSelection(Handler handler) {
    onNewSelection_.push_back(std::move(handler));
    return *this;
}

// Only notes the order; it takes effect at the next fresh read. The sort handlers do not run, so a
// SortBar built earlier does not follow until the next sort.
ZUBSQL1& ZUBSQL1::ResetSortColumn(Binding field) {
    view_.sortColumn = columnOf(field);
    view_.descending = false;
    return *this;
}

void ZUBSQL1::ForceHeaderClick(Binding field) {
    sortBy(columnOf(field));
}

void ZUBSQL1::SetColumnWidth(Binding field, int width) {
    view_.columns[columnOf(field)].width = width;
    published_.reset();
}

// The condition is asked again at each describe, and a column that fails it is published with
// width 0. Its real width is kept for when it returns.
void ZUBSQL1::ShowColumnWhen(Binding field, Condition condition) {
    columns_[columnOf(field)].shown = std::move(condition);
}

void ZUBSQL1::ResetQueue() {
    if (!HasRows())
        return ResetToTop();
    // A copy, because the reads below replace the rows.
    const Pager::Row was = rows_[highlight_];
    narrow();
    if (view_.moreAbove || view_.moreBelow) {
        // A row that was deleted or no longer meets the condition is not found. Its old values
        // then still mark the place to read around, and the highlight falls on the row that
        // follows it.
        const std::optional<Pager::Row> now = pager_->find(pager_->identityOf(was));
        return fillAround(now.value_or(was), now.has_value());
    }

    // A short list is read in one go.
    const int place = highlight_;
    fill(Direction::Down);
    const auto same = std::ranges::find_if(rows_, [&](const Pager::Row& row) { return pager_->same(row, was); });
    // If the row is gone, the highlight keeps its position: with row 4 deleted, the former row 5
    // is now at 4. After the last row it is clamped to the new last one.
    highlight(same != rows_.end() ? static_cast<int>(same - rows_.begin()) : place);
}

void ZUBSQL1::ResetToTop() {
    narrow();
    fill(Direction::Down);
    highlight(0);
}

void ZUBSQL1::RefreshRowFromTable() {
    const std::optional<Pager::Row> now =
        HasRows() ? pager_->find(pager_->identityOf(rows_[highlight_])) : std::nullopt;
    // A row whose sort value has changed belongs elsewhere, and would mislead the next page if it stayed.
    const int sorted = view_.sortColumn < 0 ? -1 : columns_[view_.sortColumn].sortSlot;
    if (!now || (sorted >= 0 && now->at(sorted) != rows_[highlight_].at(sorted)))
        return ResetQueue();
    rows_[highlight_] = *now;
    rowsChanged();
    // The position is the same, but the buffer must receive the new values and the handlers must
    // hear of them.
    highlight(highlight_);
}

// Looks only among rows that the where clause and the locator let through. When it answers false,
// the rows and the highlight are as before, but the pager already has the new condition, so the
// caller should reread.
bool ZUBSQL1::Locate(const Sql& condition) {
    narrow();
    const std::optional<Pager::Row> found = pager_->find(condition);
    if (found)
        fillAround(*found, true);
    return found.has_value();
}

// An empty list clears the buffer, so that no handler mistakes the record last shown for a current
// one.
void ZUBSQL1::UpdateBuffer() {
    if (HasRows())
        pager_->load(rows_[highlight_]);
    else
        pager_->table().Clear();
}

std::string ZUBSQL1::LocatorProblem() const {
    return locator_ == nullptr || view_.sortColumn < 0 ? "" : locatorPicture().read(locator_->Text()).problem;
}

// Needs a sort column once there is text, since the text is read with that column's picture;
// narrow sees to that. The value stays null for a text column and for text that cannot be read.
ZUBSQL1::Search ZUBSQL1::LocatorSearch() const {
    if (locator_ == nullptr || locator_->Text().empty())
        return {};
    const Picture picture = locatorPicture();
    const Picture::Reading reading = picture.read(locator_->Text());
    return {locator_->Text(), picture.type() != Type::Text && reading.problem.empty() ? reading.value : Value()};
}

void ZUBSQL1::load() {
    restoreFormat();
    // Something may have positioned the list before it is loaded, for example through Locate; that
    // place is kept.
    if (!loaded_)
        ResetToTop();
}

void ZUBSQL1::unload() {
    INIClass* ini = servicesInForce().ini;
    if (!formatChanged_ || formatId_.empty() || ini == nullptr)
        return;
    std::string format;
    // Columns are written from left to right as number and width: column 1 at width 30 before
    // column 0 at width 12 gives "1:30 0:12".
    for (const int column : view_.order)
        format += fmt::format("{}{}:{}", format.empty() ? "" : " ", column, view_.columns[column].width);
    ini->Update(window_.name(), formatId_, format);
}

void ZUBSQL1::restoreFormat() {
    const INIClass* ini = servicesInForce().ini;
    if (formatId_.empty() || ini == nullptr)
        return;
    const std::vector<std::string> saved = split(ini->Fetch(window_.name(), formatId_), " :");
    std::vector<int> order;
    for (size_t i = 0; i + 1 < saved.size(); i += 2)
        order.push_back(std::atoi(saved[i].c_str()));
    // A saved format counts only if it names exactly the present columns. "1:30 0:12" is ignored
    // once the list has three, since the order would leave one out.
    if (!std::ranges::is_permutation(order, view_.order))
        return;
    view_.order = order;
    for (size_t i = 0; i < order.size(); ++i)
        if (int& width = view_.columns[order[i]].width; width > 0)
            width = std::max(std::atoi(saved[2 * i + 1].c_str()), 1);
    published_.reset();
}

bool ZUBSQL1::take(const Input& input) {
    using Action = Input::Action;
    const bool column = input.number >= 0 && input.number < static_cast<int>(columns_.size());
    switch (input.action) {
    case Action::Move:
        move(input.number);
        break;
    case Action::First:
    case Action::Last:
        // Reads only if the end of the list is not in memory; otherwise moving the highlight is
        // enough.
        if (input.action == Action::First ? view_.moreAbove : view_.moreBelow)
            fill(input.action == Action::First ? Direction::Down : Direction::Up);
        highlight(input.action == Action::First ? 0 : static_cast<int>(rows_.size()) - 1);
        break;
    case Action::Choose:
        highlight(input.number);
        break;
    case Action::Open:
        highlight(input.number);
        open();
        break;
    case Action::Enter:
        open();
        // False when Enter has no use in this list, and the window then goes on to its default
        // button. A disabled button still counts as a use.
        return selectButton_ != nullptr || buttons_.has_value() || onOpen_ != nullptr;
    case Action::Insert:
    case Action::Delete:
        if (buttons_.has_value())
            if (Control& button = input.action == Action::Insert ? buttons_->insert : buttons_->remove; button.usable())
                button.accept();
        break;
    case Action::Scroll:
        // Scrolling leaves the highlight alone unless its row was dropped. With 300 rows held and
        // row 20 highlighted, another 100 below move it to -80, and highlight brings it back to
        // row 0.
        if (extend(input.number > 0 ? Direction::Down : Direction::Up) &&
            (highlight_ < 0 || highlight_ >= static_cast<int>(rows_.size())))
            highlight(highlight_);
        break;
    case Action::Sort:
        if (column)
            sortBy(input.number);
        break;
    case Action::ResizeColumn:
    case Action::MoveColumn:
        if (!column)
            break;
        if (input.action == Action::MoveColumn) {
            std::erase(view_.order, input.number);
            // The position counts without the moved column, which is already out: moving 0 to
            // position 2 in 0, 1, 2 leaves 1, 2 and then gives 1, 2, 0.
            view_.order.insert(view_.order.begin() + std::clamp<int>(input.amount, 0, view_.order.size()),
                               input.number);
        } else if (view_.columns[input.number].width > 0) {
            view_.columns[input.number].width = std::max(input.amount, 1);
        }
        formatChanged_ = true;
        published_.reset();
        break;
    default:
        return false;
    }
    return true;
}

void ZUBSQL1::describe(ControlView& view) const {
    Control::describe(view);
    const auto widthOf = [&](size_t i) {
        return !columns_[i].shown || columns_[i].shown() ? view_.columns[i].width : 0;
    };
    // Show conditions can change without the list being told, so the widths are compared each time
    // before the cached copy is used again.
    for (size_t i = 0; i < columns_.size() && published_; ++i)
        if (published_->columns[i].width != widthOf(i))
            published_.reset();
    if (!published_) {
        auto list = std::make_shared<ListView>(view_);
        for (size_t i = 0; i < columns_.size(); ++i)
            list->columns[i].width = widthOf(i);
        for (const Pager::Row& row : rows_) {
            std::vector<std::string>& cells = list->rows.emplace_back();
            cells.reserve(columns_.size());
            for (size_t i = 0; i < columns_.size(); ++i) {
                const Value value = row.at(columns_[i].slot);
                // A zero in an icon column means no icon, and the cell stays empty.
                const bool unmarked = view_.columns[i].icon != Icon::None && value.integer() == 0;
                cells.push_back(unmarked ? "" : columns_[i].picture.format(value));
            }
        }
        published_ = std::move(list);
    }
    view.list = published_;
    view.choice = highlight_;
    view.locator = locator_ != nullptr ? locator_->entry_.index() : -1;
}

// Throws for a field without a column, so a misspelt setup fails at once instead of indexing with
// a wrong number.
int ZUBSQL1::columnOf(Binding field) const {
    const auto column = std::ranges::find(columns_, field, &Column::field);
    if (column == columns_.end())
        throw std::logic_error("The list " + name() + " has no column for that field");
    return static_cast<int>(column - columns_.begin());
}

void ZUBSQL1::sortBy(int column) {
    const bool same = column == view_.sortColumn;
    // Sorting by the same column again reverses it; a different column starts ascending. Three
    // calls in a row for a new column give ascending, descending, ascending.
    view_.descending = same && !view_.descending;
    view_.sortColumn = column;
    for (const Handler& sorted : onSorted_)
        sorted();
    // What was searched for in one column means nothing in another.
    if (!same && locator_ != nullptr && !locator_->Text().empty()) {
        locator_->Clear();
        // The cleared text narrowed every list that shares the locator, this one included, so all
        // are read again.
        for (ZUBSQL1* list : locator_->lists_)
            list->ResetToTop();
    } else {
        ResetToTop();
    }
}

void ZUBSQL1::narrow() {
    // A search needs a column to search in, so the first one becomes the sort column when none was
    // chosen. This must precede the calls below that use it as an index.
    if (view_.sortColumn < 0 && locator_ != nullptr)
        view_.sortColumn = 0;
    const bool searchesText = !LocatorSearch().text.empty() && locatorPicture().type() == Type::Text;
    pager_->sortBy(view_.sortColumn < 0 ? std::nullopt : std::optional(columns_[view_.sortColumn].sortSlot),
                   view_.descending, searchesText);
    // The where clause is asked anew here, so it may depend on variables that change. Further
    // pages read by extend keep the condition set last.
    pager_->narrow(Sql::allOf({whereClause_ ? whereClause_() : Sql(), locatorCondition()}));
}

Sql ZUBSQL1::locatorCondition() const {
    const Search search = LocatorSearch();
    if (search.text.empty())
        return {};
    // Searches what the column sorts by, which may differ from what it shows.
    const Sql& column = pager_->expressionOf(columns_[view_.sortColumn].sortSlot);
    const Type type = locatorPicture().type();
    if (type == Type::Text)
        return Sql("DBA.BeginsAsTyped(?, ?)", column, search.text);
    // Text that cannot be read as the column's type, such as letters over a number, finds nothing
    // instead of being ignored.
    if (search.value.null())
        return "false";
    // A bound whole number would have to fit the column's own type, however small that is.
    return Sql(type == Type::Integer ? "? = ?::integer" : "? = ?", column, search.value);
}

/// Dates and times are read as their fields read them, and a message shows them as the list does. A number is taken
/// with any places, since the list may show fewer than the column holds.
Picture ZUBSQL1::locatorPicture() const {
    const Picture& shown = columns_[view_.sortColumn].picture;
    return shown.numeric() ? Picture::of(shown.type()) : shown;
}

/// Holds the first page (Down) or the last (Up).
void ZUBSQL1::fill(Direction direction) {
    // Starting from an end, readPage sets only the flag for its own direction, so the other one is
    // cleared here. The highlight is left to the caller, who must set it next.
    rows_ = readPage(direction, nullptr);
    (direction == Direction::Down ? view_.moreAbove : view_.moreBelow) = false;
    view_.firstRowNumber = 0;
    rowsChanged();
}

void ZUBSQL1::fillAround(const Pager::Row& row, bool stillListed) {
    // Keeps the number of the highlighted row steady: at first number 200 and highlight 30 it is
    // 230, and with 100 rows now above it the first number becomes 130.
    const long numberBefore = view_.firstRowNumber + std::max(highlight_, 0);
    std::vector<Pager::Row> rows = readPage(Direction::Up, &row);
    // The index of the row itself or, if it is no longer listed, of the first row below it.
    const int place = static_cast<int>(rows.size());
    if (stillListed)
        rows.push_back(row);
    for (Pager::Row& below : readPage(Direction::Down, &row))
        rows.push_back(std::move(below));
    rows_ = std::move(rows);
    view_.firstRowNumber = numberBefore - place;
    rowsChanged();
    highlight(place);
}

/// Takes in the next page and lets go of as many rows at the other end as it must. That may drop the highlighted row.
bool ZUBSQL1::extend(Direction direction) {
    const bool down = direction == Direction::Down;
    if (!HasRows() || !(down ? view_.moreBelow : view_.moreAbove))
        return false;
    const std::vector<Pager::Row> page = readPage(direction, down ? &rows_.back() : &rows_.front());
    rows_.insert(down ? rows_.end() : rows_.begin(), page.begin(), page.end());
    const int surplus = std::max(static_cast<int>(rows_.size()) - kMostRowsHeld, 0);
    const auto dropped = down ? rows_.begin() : rows_.end() - surplus;
    rows_.erase(dropped, dropped + surplus);
    (down ? view_.moreAbove : view_.moreBelow) |= surplus > 0;

    // The highlight follows its row: when 100 rows go at the top, row 250 becomes 150 and the
    // first number rises by 100. The result may lie outside the rows, so callers pass it through
    // highlight.
    const int shift = down ? -surplus : static_cast<int>(page.size());
    highlight_ += shift;
    view_.firstRowNumber -= shift;
    rowsChanged();
    return true;
}

/// A page in the order of the list. One row more is asked for, to learn whether the list goes on.
std::vector<Pager::Row> ZUBSQL1::readPage(Direction direction, const Pager::Row* from) {
    std::vector<Pager::Row> page = pager_->read(direction, from, kPageRows + 1);
    const bool more = page.size() > kPageRows;
    // The extra row is the one farthest from the start, and it is last only until an upward page
    // is turned round below.
    if (more)
        page.pop_back();
    (direction == Direction::Down ? view_.moreBelow : view_.moreAbove) = more;
    if (direction == Direction::Up)
        std::ranges::reverse(page);
    loaded_ = true;
    return page;
}

void ZUBSQL1::rowsChanged() {
    published_.reset();
    if (!HasRows())
        highlight_ = -1;
}

void ZUBSQL1::move(int distance) {
    // No more than a page at a time, so that a single extend is enough to reach the target.
    distance = std::clamp(distance, -kPageRows, kPageRows);
    if (highlight_ + distance >= static_cast<int>(rows_.size()))
        extend(Direction::Down);
    else if (highlight_ + distance < 0)
        extend(Direction::Up);
    // Uses the highlight as extend left it. At row 295 of 300, moving by 10 reads 100 rows and
    // drops 100, so the highlight is 195 and goes to 205.
    highlight(highlight_ + distance);
}

// Accepts any number and clamps it; an empty list gets -1. The buffer is filled before the
// handlers run, because they may read it, and they run even if the row is the same.
void ZUBSQL1::highlight(int row) {
    highlight_ = HasRows() ? std::clamp(row, 0, static_cast<int>(rows_.size()) - 1) : -1;
    UpdateBuffer();
    for (const Handler& handler : onNewSelection_)
        handler();
}

void ZUBSQL1::open() {
    // A visible select button comes first, then Change. If the button found cannot be used, as
    // Change in a window that is only for viewing, the open handler gets its turn.
    Control* button = selectButton_ != nullptr && selectButton_->shown() ? selectButton_
                      : buttons_.has_value()                             ? &buttons_->change
                                                                         : nullptr;
    if (button != nullptr && button->usable())
        button->accept();
    else if (onOpen_ && HasRows())
        onOpen_();
}

void ZUBSQL1::CallUpdate(Request request) {
    FileManager& table = pager_->table();
    // Other code may have used the buffer since the row was highlighted, and Reread needs the
    // right record in it.
    UpdateBuffer();
    if (request != Request::Insert && !table.Reread()) {
        ResetQueue();
        window_.tell(warning("This record has been deleted by another user."));
        return;
    }

    Response response = Response::Cancelled;
    // If a statement is refused, the response remains Cancelled.
    attempt(window_.ctx, [&] { response = update_(request); });
    if (response == Response::Completed)
        window_.noteEdit();
    // A new record is looked up by the key left in the buffer. One that the list's condition shuts
    // out is not found, and the list then returns to its former row.
    if (request != Request::Insert || response != Response::Completed || !Locate(table.SqlKey()))
        ResetQueue();
    if (afterUpdate_)
        afterUpdate_();
}

Locator::Locator(Window& window)
    : Control(window, Kind::Row),
      entry_(window.entry("LOCATOR", text_, "s200").width(24).tip("Enter search data and press tab...")) {
    Control& clear = window.button("BUTTONLOCATORCLEAR", "", Icon::Clear).tip("Clear Locator");
    prompt("&Search:").contain({&entry_, &clear});
    entry_.onAccepted([this] { search(); });
    clear.onAccepted([this] { entry_.enter(""); });
}

void Locator::search() {
    // Only the list in view can object to the text, and it does so before any list is read again.
    // A hidden list that cannot read it simply comes out empty.
    const auto inSight = std::ranges::find_if(lists_, [](const ZUBSQL1* list) { return list->inSight(); });
    if (inSight != lists_.end()) {
        if (const std::string problem = (*inSight)->LocatorProblem(); !problem.empty()) {
            window_.tell(warning(problem));
            return entry_.refuse();
        }
    }
    for (ZUBSQL1* list : lists_)
        list->ResetToTop();
    if (inSight != lists_.end())
        (*inSight)->select();
}

SortBar::SortBar(Window& window, ZUBSQL1& list, std::vector<SortChoice> choices)
    : Control(window, Kind::Row), choices_(std::move(choices)) {
    std::vector<Option> labels;
    // The value of each label is its index in the choices, which is what the sort button looks up.
    for (const SortChoice& choice : choices_)
        labels.push_back({choice.label, labels.size()});
    // Throws if a choice names a field without a column, so the list needs its view before the bar
    // is built.
    follow(list);
    // A click on a heading sorts the list too, and the choice must not go on saying otherwise.
    list.onSorted_.push_back([this, &list] { follow(list); });
    Control& apply = window.button("SORTBUTTON", "", Icon::Refresh)
                         .tip("Click again for reverse sorting,\nwithout changing the sort by.")
                         .onAccepted([this, &list] {
                             // There is nothing to apply while the list is sorted by a column
                             // outside the choices, or by none.
                             if (chosen_ >= 0)
                                 list.ForceHeaderClick(choices_[chosen_].field);
                         });
    prompt("Sort By:").contain({&window.drop("SORTLIST", chosen_, std::move(labels)), &apply});
}

void SortBar::follow(const ZUBSQL1& list) {
    const auto sortedBy = std::ranges::find_if(
        choices_, [&](const SortChoice& choice) { return list.columnOf(choice.field) == list.view_.sortColumn; });
    chosen_ = sortedBy == choices_.end() ? -1 : static_cast<int>(sortedBy - choices_.begin());
}

} // namespace korva
