#pragma once

#include "control.h"
#include "platform/sql/pager.h"
#include "platform/thread/context.h"

namespace korva {

class Locator;

/// A column of a list. Its width is in dialog units; 0 hides it.
struct ListColumn {
    /// Shows a field of one of the list's tables, by default in its column's picture.
    ListColumn(std::string title, Binding field, int width, const char* picture = nullptr);
    /// Shows an icon wherever the field is not 0.
    ListColumn(std::string title, Binding field, int width, Icon icon);
    /// Shows what an SQL expression gives for the row.
    ListColumn(std::string title, Sql expression, int width, const char* picture);

    /// Puts it under a heading that it shares with its neighbours.
    ListColumn under(std::string heading) &&;
    /// Keeps it in view when the list scrolls sideways.
    ListColumn fixed() &&;
    /// Sorts and searches it by a field of the list's first table that follows what it shows, so that an index on
    /// that table gives the order. For what a joined table shows.
    ListColumn sortedBy(Binding field) &&;

    ListView::Column look;
    Binding field;
    Binding sortField;
    Sql expression;
    const char* picture = nullptr;
};

/// The Insert, Change and Delete buttons of a list. A suffix (":2") tells the names of several sets apart.
struct UpdateButtons {
    explicit UpdateButtons(Window& window, const std::string& suffix = {});

    Control& insert;
    Control& change;
    Control& remove;
    /// The three side by side.
    Control& row;

    /// On a document whose first page is "&ID", Insert gives up its I. All lists of the document do the same, so that
    /// a letter means the same button in each.
    void giveWayToId() const;
};

/// A list of database rows. It holds a few pages around the highlight, however many rows there are.
/// The highlighted row is always in the record buffers; with no rows, the first table's buffer is blank.
class ZUBSQL1 : public Control {
public:
    ZUBSQL1(Window& window, std::string name);

    /// Which rows it shows, in which columns; `carried` fields of joined tables reach their buffers unseen.
    /// Rows come in key order until the list is sorted, or has a locator and thus starts on its first column.
    ZUBSQL1& SetView(Query rows, std::vector<ListColumn> columns, const std::vector<Binding>& carried = {});
    /// A further condition, worked out anew whenever rows are read: the lines of the document in hand.
    ZUBSQL1& SetWhereClause(std::function<Sql()> condition);
    /// Keeps the widths and order of the columns in the INI file in force, under the window's name and this id.
    ZUBSQL1& SaveBrowseFormat(std::string id);

    /// Wires the buttons, and the Insert, Enter and Delete keys, to `update`, which opens the form. Afterwards the list
    /// reads its rows again, on the new row if there is one, and then `afterUpdate` runs.
    ZUBSQL1& InitUpdate(const UpdateButtons& buttons, std::function<Response(Request)> update,
                        Handler afterUpdate = {});
    /// Enter and a double click press this button, where it is shown.
    ZUBSQL1& InitSelect(Control& button);
    /// In a list without such buttons, Enter and a double click on a row run this.
    ZUBSQL1& OnOpen(Handler handler);
    ZUBSQL1& InitLocator(Locator& locator);
    /// Runs when the highlight has moved or the rows were read again, also when there are none.
    ZUBSQL1& OnNewSelection(Handler handler);

    /// Sorts by the column of this field when the rows are next read.
    ZUBSQL1& ResetSortColumn(Binding field);
    /// Sorts by it now, as a click on its heading would: a second time reverses the order.
    void ForceHeaderClick(Binding field);
    /// Counted from 1; 0 while the list is in key order.
    int GetSortColumn() const { return view_.sortColumn + 1; }

    void SetColumnWidth(Binding field, int width);
    /// Hides the column for as long as the condition does not hold.
    void ShowColumnWhen(Binding field, Condition condition);

    /// Reads the rows again. The highlight stays on its row or, if that is gone, in its place.
    void ResetQueue();
    /// Reads the rows again from the top.
    void ResetToTop();
    /// Reads only the highlighted row again, unless it has left the list.
    void RefreshRowFromTable();
    /// Highlights the first row that meets a condition. False, with nothing changed, when there is none.
    bool Locate(const Sql& condition);

    bool HasRows() const { return !rows_.empty(); }
    /// Puts the highlighted row back into the buffers, after they have been used for something else.
    void UpdateBuffer();
    /// Why the locator's text means nothing to the sort column; empty when it does.
    std::string LocatorProblem() const;

    /// What the locator narrows the list to, for a routine that is to take the same rows.
    struct Search {
        std::string text; ///< What a text column must begin with. Empty when nothing is searched for.
        Value value;      ///< What a date or number column must equal.
    };
    Search LocatorSearch() const;

private:
    friend class Locator;
    friend class SortBar;
    using Direction = Pager::Direction;

    struct Column {
        Binding field;
        int slot;
        Picture picture;
        Condition shown;
        /// What it is sorted and searched by.
        int sortSlot;
    };

    void load() override;
    void refresh() override { ResetQueue(); }
    void unload() override;
    bool take(const Input& input) override;
    void describe(ControlView& view) const override;

    int columnOf(Binding field) const;
    void sortBy(int column);
    void narrow();
    Sql locatorCondition() const;
    Picture locatorPicture() const;

    void fill(Direction direction);
    void fillAround(const Pager::Row& row, bool stillListed);
    bool extend(Direction direction);
    std::vector<Pager::Row> readPage(Direction direction, const Pager::Row* from);
    void rowsChanged();
    void move(int distance);
    void highlight(int row);

    void open();
    void CallUpdate(Request request);
    void restoreFormat();

    std::optional<Pager> pager_;
    std::vector<Column> columns_;
    std::function<Sql()> whereClause_;
    Locator* locator_ = nullptr;
    std::optional<UpdateButtons> buttons_;
    Control* selectButton_ = nullptr;
    std::function<Response(Request)> update_;
    Handler afterUpdate_;
    Handler onOpen_;
    std::vector<Handler> onNewSelection_;
    /// Run when the sort column has changed, by a heading or otherwise.
    std::vector<Handler> onSorted_;
    std::string formatId_;
    bool formatChanged_ = false;

    std::vector<Pager::Row> rows_;
    int highlight_ = -1;
    bool loaded_ = false;
    ListView view_;
    /// What the display was last given; made anew only after a change.
    mutable std::shared_ptr<const ListView> published_;
};

/// The search entry with its clear button. It narrows its lists on their sort column: to a text that begins with what
/// was typed (in any letter case, "%" standing for anything), or to a date or number.
class Locator : public Control {
public:
    explicit Locator(Window& window);

    const std::string& Text() const { return text_; }
    /// Empties it without reading any rows.
    void Clear() { text_.clear(); }

private:
    friend class ZUBSQL1;

    void search();

    std::string text_;
    std::vector<ZUBSQL1*> lists_;
    Control& entry_;
};

struct SortChoice {
    std::string label;
    Binding field;
};

/// "Sort By:" with its drop list and the button that applies it.
class SortBar : public Control {
public:
    SortBar(Window& window, ZUBSQL1& list, std::vector<SortChoice> choices);

private:
    /// Shows what the list is sorted by, or nothing when that is none of the choices.
    void follow(const ZUBSQL1& list);

    std::vector<SortChoice> choices_;
    int chosen_ = -1;
};

} // namespace korva
