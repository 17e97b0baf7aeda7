/*
 * Runs the approval work that the desks have in common, from the list of waiting documents to the
 * two approval buttons. A derived desk gives its header and approval tables to the constructor,
 * then calls listDocuments, listLines if it has lines, and arrange. Highlighting a document
 * re-reads the period and lets the desk load its details. Approve marks one row in a transaction
 * of this program, while Approve All calls a database routine again and again until it returns no
 * more rows. Conditions are built as SQL from the header's key columns, so one code serves tables
 * with different keys.
 */
#include "desk.h"

#include "common/period.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace korva {
namespace {

// The number GetSortColumn gives for Date, which listDocuments puts first. Moving that column
// means changing this too.
constexpr int kDateColumn = 1;
/// The same on every desk, so that the list stays where it is from tab to tab.
constexpr int kListWidth = 50;

/// Sets each key column of `header` in `table` equal to what `other` gives for it.
template <class Other>
Sql sameKey(const FileManager& header, const FileManager& table, Other other) {
    // For a key of SiteID and Sys this gives two terms, one for each column. The caller decides
    // whether the right side is a column name, which makes a join, or a value, which picks one
    // document.
    std::vector<Sql> terms;
    for (const int index : header.Info().key) {
        const ColumnInfo& column = header.Info().columns[index];
        terms.emplace_back("? = ?", table.SqlName(column), other(column));
    }
    return Sql::allOf(terms);
}

} // namespace

void Bench::readPeriod() {
    // A period that cannot be read counts as closed.
    periodOpen = false;
    const Period period = currentPeriod(window.ctx);
    periodOpen = period.exists && period.open();
}

// The list is made while the members are initialised, so it exists before a derived constructor
// calls listDocuments. The desk starts hidden, and its list therefore asks for no rows until
// enter.
Desk::Desk(Bench& bench, Names names, FileManager& header, FileManager& approvals)
    : Control(bench.window, Kind::Column), Buffers(bench.window.ctx), ctx(bench.window.ctx), sql(ctx.sql), GLO(ctx.GLO),
      bench_(bench), names_(names), header_(header), approvals_(approvals), list_(window_.make<ZUBSQL1>(names.list)) {
    hide().blankWhen([this] { return !anyDocument() && !unlisted_; });
}

// The desk must be shown before the list is reset, because the list's condition is "false" while
// the desk is hidden.
void Desk::enter() {
    show();
    list_.select();
    list_.ResetToTop();
    countUnlisted();
}

void Desk::countUnlisted() {
    // Cleared first, so that a failed count leaves false and not the answer of an earlier one.
    unlisted_ = false;
    attempt(ctx, [this] { unlisted_ = waitingUnlisted(); });
}

bool Desk::anyWaiting(const Sql& condition) const {
    return sql.exists("select from ? join ? on ? where ? and ?", header_.SqlTable(), approvals_.SqlTable(), ownRow(),
                      waitingForLogin(), condition);
}

void Desk::leave() {
    // Hiding comes first here: the reset then runs with the condition "false" and empties the
    // list.
    hide();
    list_.ResetToTop();
}

void Desk::listDocuments(Query documents, const Heading& heading, const std::vector<Binding>& carried) {
    // Approve All is told the sort column by its number, so their order matters.
    std::vector<ListColumn> columns{
        {"Date", heading.date, 45}, {heading.numberTitle, heading.number, 60}, {"Manual Ref.", heading.reference, 60}};
    list_.SetView(std::move(documents).join(approvals_, ownRow()), std::move(columns), carried)
        .SetWhereClause([this] {
            // Evaluated at each load of the list, so changes of visibility, login, period or site
            // range take effect at the next reset.
            return shown() ? Sql::allOf({waitingForLogin(), whichDocuments()}) : "false";
        })
        .InitLocator(bench_.locator)
        .OnNewSelection([this] { takeHighlight(); });
}

// Joins on every key column and on the approver, so a document with several approvers appears
// through this login's row alone.
Sql Desk::ownRow() const {
    return Sql("? and ?.ApproverID = ?",
               sameKey(header_, approvals_, [this](const ColumnInfo& column) { return header_.SqlName(column); }),
               Sql(approvals_.Prefix()), GLO.CurrentLogin);
}

Sql Desk::keyArguments() const {
    const Sql document = header_.Prefix();
    // The routines take two arguments for every kind, so a header with a single key column fills
    // the second with 0.
    return keptBySite() ? Sql("?.SiteID, ?.Sys", document, document) : Sql("?.LaNo, 0", document);
}

// The document must be neither approved nor void, and the login's own row must still be open. The
// site and entity ranges are left empty for headers without those columns, since naming them there
// would make the query fail.
Sql Desk::waitingForLogin() const {
    const Sql document = header_.Prefix();
    const Sql row = approvals_.Prefix();
    return Sql::allOf({
        Sql("?.Approved = 0 and ?.Void_ = 0 and ?.Approved = 0", document, document, row),
        Sql("?.PeriodID between ? and ?", document, GLO.Period1, GLO.Period2),
        keptBySite() ? Sql("?.SiteID between ? and ?", document, GLO.SiteID1, GLO.SiteID2) : Sql(),
        keptBySite() ? Sql("?.EntityID between ? and ?", document, GLO.Entity1, GLO.Entity2) : Sql(),
        // The database keeps on each row whether its turn has come, so that a page is found by an index.
        Sql("?.Due = 1", row),
    });
}

ZUBSQL1& Desk::listLines(FileManager& lines, std::vector<ListColumn> columns) {
    // Remembered so that takeHighlight can reset the lines. The condition reads the header's
    // buffer when the lines are loaded and so follows the highlight; with an empty document list
    // it is "false", whatever key the buffer still holds.
    lines_ = &window_.make<ZUBSQL1>(names_.lines);
    return lines_->SetView(from(lines), std::move(columns)).SetWhereClause([this, &lines] {
        return list_.HasRows() ? Sql::allOf({keyIn(lines), whichLines()}) : "false";
    });
}

// Takes the key values from the header's buffer at the moment of the call, so the highlighted row
// must already be in it.
Sql Desk::keyIn(const FileManager& table) const {
    return sameKey(header_, table, [this](const ColumnInfo& column) { return header_.Field(column).get(); });
}

Control& Desk::listWithButtons() {
    // The suffix goes into both the control name and the right: "PR" gives APPROVE:PR and the
    // right ApprovePR, while an empty suffix gives APPROVE and Approve, without a colon.
    const std::string suffix = names_.suffix;
    const std::string nameEnd = suffix.empty() ? "" : ":" + suffix;
    Control& one = window_.button("APPROVE" + nameEnd, "Appro&ve", Icon::Tick)
                       .enabledWhen(bench_.rights.granted("Approve" + suffix))
                       .enabledWhen([this] { return approvable(); })
                       .onAccepted([this] { approve(); });
    Control& all = window_.button("APPROVEALL" + nameEnd, "Approve &All")
                       .enabledWhen(bench_.rights.granted("ApproveAll" + suffix))
                       .onAccepted([this] { approveAll(); });
    // This condition covers both buttons; approvable restricts Approve alone.
    Control& buttons = window_.row(one, all).enabledWhen([this] { return bench_.periodOpen && list_.HasRows(); });
    return window_.column(list_.width(kListWidth), buttons);
}

Control& Desk::field(std::string prompt, Binding value, const char* picture) {
    return window_.output(value, picture).prompt(std::move(prompt));
}

Control& Desk::moment(std::string prompt, Date& date, Time& time) {
    return window_.row(field(std::move(prompt), date, "d6-"), window_.output(time, "t1"));
}

Control& Desk::quantity(std::string prompt, Decimal& amount, std::string& unit) {
    // Several quantities may be in the same unit.
    Control& figure = field(std::move(prompt), amount, "n-25.4").width(14);
    return window_.row(figure, window_.output(figure.name() + ":UNIT", unit).width(5));
}

Control& Desk::described(std::string prompt, Binding code, std::string name, Binding description) {
    return window_.row(field(std::move(prompt), code).width(12), window_.output(std::move(name), description));
}

Control& Desk::typeName(std::string prompt, std::string name) {
    return field(std::move(prompt), MFTT.TRNAME).named(std::move(name));
}

Control& Desk::project(Binding code, std::string name) {
    return described("Project ID:", code, std::move(name), QZP2.Description).shownWhen([this] {
        return list_.HasRows() && MFTT.UseProject != 0;
    });
}

Control& Desk::notePage(std::string title, std::string& note) {
    return window_.page(std::move(title), window_.memo(note));
}

void Desk::takeHighlight() {
    // Done before the check for rows, so that the lines of the last document also vanish when the
    // list becomes empty. A desk without a line list leaves the pointer null.
    if (lines_ != nullptr)
        lines_->ResetToTop();
    if (!list_.HasRows())
        return;
    bench_.readPeriod();
    readHighlighted();
}

void Desk::approve() {
    // Read again because the period may have closed since the document was highlighted. If so,
    // nothing is marked, but the list and the count below are still refreshed.
    bench_.readPeriod();
    if (bench_.periodOpen) {
        // Approve All asks the same routine, so the two cannot disagree.
        const std::string refusal = sql.text("select DBA.ApprovalRefusal(?, ?) from ? where ?", names_.kind,
                                             keyArguments(), header_.SqlTable(), header_.SqlKey());
        if (!refusal.empty())
            return window_.tell(warning(refusal));
        try {
            // afterApproval stands outside the transaction but inside the try: it runs only once
            // mark has been stored, and an SqlError from it is explained in the same way.
            ctx.db.atomically([this] { mark(); });
            afterApproval();
        } catch (const SqlError& error) {
            forgetRightsOnRefusal(ctx, error);
            window_.tell(explain(error));
        }
    }
    list_.ResetQueue();
    countUnlisted();
}

void Desk::mark() {
    const Sql date = keptBySite() ? Sql(", ApprovedDate = ?", Date::today()) : Sql();
    // The test on Approved leaves a row that is already marked untouched, with the date it has.
    // The date assignment is spliced in directly after the 1, which is why it begins with a comma.
    ctx.db.run("update ? set Approved = 1? where ? and ApproverID = ? and Approved = 0", approvals_.SqlTable(), date,
               keyIn(approvals_), GLO.CurrentLogin);
}

Message Desk::explain(const SqlError& error) const {
    return {error.what(), "File Error", MessageIcon::Stop};
}

// Passes on what the user has narrowed the list to, so the locator text and sort column count as
// well as the ranges. The arguments are positional: ranges, login, date, pattern, column, then the
// marks of the kind.
void Desk::approveAll() {
    const ZUBSQL1::Search search = list_.LocatorSearch();
    const int column = list_.GetSortColumn();
    // With the list sorted by date, a typed locator is taken as a date; otherwise today is sent.
    const Date date = column == kDateColumn && !search.text.empty() ? search.value.date() : Date::today();
    // Text becomes a prefix pattern: "AB" is sent as "AB%", while "%AB" and an empty text go
    // unchanged.
    const std::string pattern = search.text.empty() || search.text.starts_with('%') ? search.text : search.text + "%";

    std::vector<Sql> arguments;
    if (keptBySite())
        arguments.emplace_back("?, ?, ?, ?", GLO.SiteID1, GLO.SiteID2, GLO.Entity1, GLO.Entity2);
    arguments.emplace_back("?, ?, ?, ?, ?, ?", GLO.Period1, GLO.Period2, GLO.CurrentLogin, date, pattern, column);
    for (const Value& mark : kindMarks())
        arguments.emplace_back("?", mark);

    bench_.readPeriod();
    if (bench_.periodOpen) {
        // Declared outside the attempt, so that reasons gathered from earlier stretches can still
        // be told if a later one fails.
        Left left;
        attempt(ctx, [&] { approveInStretches(Sql::joined(arguments, ", "), left); });
        if (left.count > 0)
            window_.tell(left.told());
    }
    list_.ResetQueue();
    countUnlisted();
}

void Desk::approveInStretches(const Sql& arguments, Left& left) {
    // Each stretch is its own transaction, so that the documents, orders and stock that it locks are let go within
    // moments while others keep typing. A stretch is whole: a program killed on the way loses no half of one.
    Value afterSite;
    // Together with afterSite this marks where the last stretch ended; both start without a value
    // for the first call.
    Value afterSys;
    for (;;) {
        const Rows taken = ctx.db.run("select SiteID, Sys, TrNo, Refusal from DBA.?(?, ?, ?, ?)",
                                      Sql(names_.approveAll), arguments, afterSite, afterSys, kStretch);
        for (int row = 0; row < taken.size(); ++row)
            if (const std::string refusal = taken.at(row, 3).text(); !refusal.empty())
                left.add(taken.at(row, 2).text(), refusal);
        if (taken.empty())
            return;
        // Moving on from the last row returned, refused or not, keeps a refused document from
        // being listed again and the loop from going on for ever.
        afterSite = taken.at(taken.size() - 1, 0);
        afterSys = taken.at(taken.size() - 1, 1);
    }
}

void Desk::Left::add(const std::string& number, const std::string& refusal) {
    ++count;
    // Reasons are grouped by their exact text, in the order in which they first turn up.
    const auto same = std::ranges::find(reasons, refusal, &Reason::refusal);
    Reason& reason = same != reasons.end() ? *same : reasons.emplace_back(Reason{refusal});
    ++reason.count;
    if (reason.numbers.size() < kNumbersShown)
        reason.numbers.push_back(number);
}

Message Desk::Left::told() const {
    // One line for each reason, so that thousands left for the same one still fit on the screen.
    std::string text = fmt::format("{} {} left open:", count, count == 1 ? "document was" : "documents were");
    for (const Reason& reason : reasons) {
        std::string refusal = reason.refusal;
        // A bar starts a new line in the message, so one inside a reason would break the line in
        // two.
        std::ranges::replace(refusal, '|', ' ');
        std::string numbers = fmt::format("{}", fmt::join(reason.numbers, ", "));
        // Seven documents left for one reason show five numbers followed by "and 2 more".
        if (reason.count > std::ssize(reason.numbers))
            numbers += fmt::format(" and {} more", reason.count - std::ssize(reason.numbers));
        text += fmt::format("|{}: {} ({})", reason.count, refusal, numbers);
    }
    return {std::move(text), "Approve All", MessageIcon::Exclamation};
}

} // namespace korva
