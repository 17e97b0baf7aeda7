/*
 * Runs a window in which one row is picked from a list. The constructor saves the buffer of every
 * table in the query, builds the list and its buttons, and selects; Init() then moves to the row
 * of the caller's present code. Kill() puts the saved contents back unless a row was chosen.
 */
#include "lookup.h"

#include "window_manager.h"

namespace korva {
namespace {

class LookupWindow : public WindowManager {
public:
    LookupWindow(Context& ctx, const Lookup& lookup)
        : WindowManager(ctx, lookup.name, lookup.caption), key_(lookup.key) {
        // The snapshots are taken before the list selects, so that they hold what the caller had
        // and not a row browsed here.
        borrow(*lookup.rows.table);
        for (const Query::Join& join : lookup.rows.joins)
            borrow(*join.table);

        auto& locator = make<Locator>();
        Control& choose = button("SELECT", "Se&lect", Icon::Select).onAccepted([this] { complete(); });
        list_.SetView(lookup.rows, lookup.columns, lookup.carried).InitLocator(locator).InitSelect(choose);
        if (lookup.keepsLayout)
            list_.SaveBrowseFormat("SQL1");
        if (lookup.onHighlight)
            list_.OnNewSelection([this, highlighted = lookup.onHighlight] {
                // An empty list has no row to report, so the callback is skipped.
                if (list_.HasRows())
                    highlighted();
            });
        // Codes are maintained elsewhere: a lookup never adds, changes or removes one.
        UpdateButtons unused(*this);

        layout(lookup.sortChoices.empty() ? row(locator, stretch())
                                          : row(locator, stretch(), make<SortBar>(list_, lookup.sortChoices)),
               list_.tip("Browsing Records"),
               row(unused.row.disable().show(lookup.showsUpdateButtons), stretch(), choose,
                   cancelButton("EXIT", "Exit", Icon::Exit)));
        list_.select();
    }

private:
    bool viewOnly() const override { return false; }

    bool Init() override {
        // Without a key, or with a blank one, no row is searched for. A key must belong to a table
        // that the context knows, as its place is taken unconditionally.
        if (key_ && !key_.blank()) {
            const Context::FieldPlace place = ctx.placeOf(key_).value();
            list_.Locate(Sql("? = ?", place.table.SqlName(place.column), key_.get()));
        }
        return true;
    }

    void Kill() override {
        if (response() != Response::Completed)
            for (const auto& [table, contents] : borrowed_)
                table->RestoreBuffer(contents);
    }

    void borrow(FileManager& table) { borrowed_.emplace_back(&table, table.SaveBuffer()); }

    Binding key_;
    std::vector<std::pair<FileManager*, FileManager::Saved>> borrowed_;
    ZUBSQL1& list_ = make<ZUBSQL1>("LIST");
};

} // namespace

void runLookup(const std::function<Lookup(Context&)>& describe) {
    // The description is built inside the procedure, so its bindings can refer to that procedure's
    // own context.
    runProcedure([&](Context& ctx) { LookupWindow(ctx, describe(ctx)).Run(); });
}

} // namespace korva
