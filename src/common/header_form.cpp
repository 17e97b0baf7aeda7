/*
 * Runs the header of a document with lines and approvers from opening to completion. Init and
 * Reset read type, period, approval and lines into members; state() gathers these for the rule
 * table, which decides what is enabled or shown. Line edits go through updateLine, which stores
 * the header before the line form opens, and afterLineForm, which reads the state again. On OK,
 * TakeCompleted stores the header, requests approval rows and numbers the document in one atomic
 * step, and only then tries the immediate approval.
 */
#include "header_form.h"

#include "calendar.h"
#include "codes.h"

namespace korva {

void HeaderForm::lettersAroundTheIdPage() {
    cancel.text("Cance&l");
    lineButtons.giveWayToId();
}

// The base is initialised before `kind`, so headerKind is still whole when its name and header are
// read. After the move, only `kind` may be used.
HeaderForm::HeaderForm(Context& ctx, HeaderKind headerKind)
    : UpdateForm(ctx, headerKind.name, headerKind.caption, headerKind.document.header, headerKind.captionLead),
      kind(std::move(headerKind)) {
    ruledBy(rules);
    date.onAccepted([this] { acceptDate(); });
    number.onAccepted([this] { numberTyped_ = true; });
    type.prompt("Transaction &Type:");
    lines.SetWhereClause([this] { return document.keyIn(document.lines); })
        .InitUpdate(
            lineButtons, [this](Request request) { return updateLine(request); }, [this] { afterLineForm(); });
    // All bits set means that until() holds nothing back on a stored document. A new one starts
    // with none and waits for reach().
    if (!inserting())
        stage_.open = ~0U;
    // Another user may close the period or the order while the form is open.
    approvalPage.onRowSelected([this] { readApprovalBounds(governingPeriod()); });

    const std::string dateRight = kind.dateRight;
    // Each condition says when a control is off or hidden, not when it is on: `!s.inserting`
    // closes the type on a stored document.
    rules
        .enabled(date, {whileReadOnly(),
                        {[dateRight](const HeaderState& s) { return !s.inserting && !s.has(dateRight); },
                         "Once the document is stored, its date is changed only with the right " + dateRight + "."}})
        .enabled(time, {whileReadOnly()})
        .enabled(type, {{[](const HeaderState& s) { return !s.inserting; },
                         "The type is chosen when the document is new; it decides the numbering and the approvers."}})
        .enabled(number, {whileReadOnly(),
                          {[](const HeaderState& s) { return !s.numberOpen; },
                           "The number is given on OK, unless the type is numbered by hand and the document has no "
                           "number yet."}})
        .enabled(manualRef, {whileReadOnly()})
        .enabled(otherRef, {whileReadOnly()})
        .enabled(headerNote, {whileReadOnly()})
        .enabled(footerNote, {whileReadOnly()})
        .enabled(lines, {until(Step::Lines, "The lines open once the document knows what they are for.")})
        .shown(lineButtons.insert,
               {{[](const HeaderState& s) { return !s.has("Insert"); }, "Lines are added only with the right Insert."}})
        .enabled(lineButtons.insert, {whileReadOnly()})
        .shown(lineButtons.change, {{[](const HeaderState& s) { return !s.has("Change"); },
                                     "Lines are changed only with the right Change."}})
        .shown(lineButtons.remove, {{[](const HeaderState& s) { return !s.has("Delete"); },
                                     "Lines are deleted only with the right Delete."}})
        .enabled(
            lineButtons.remove,
            {whileReadOnly(), {[this](const HeaderState&) { return !lines.HasRows(); }, "There is no line to delete."}})
        .enabled(ok, {until(Step::Ok, "The document can be completed once it knows what its lines are for.")})
        .shown(immediate, {{[](const HeaderState& s) { return !s.has("Immediate"); },
                            "Approving on OK takes the right Immediate."}})
        .enabled(immediate, {{[](const HeaderState& s) { return !s.inserting; },
                              "Only a new document is approved on OK; a stored one is approved on its tab."}})
        .shown(approvalPage.characteristics(), {{[this](const HeaderState&) { return !approvalPage.describesSet(); },
                                                 "The type has no approval set, or the document is only looked at."}})
        .enabled(approvalPage.button(), approvalReasons());
}

// Posted and void come straight from the header buffer and the offered row from the approval tab;
// the read-only and period values are as old as the last read. The result points at this form's
// rights, so it must not outlive the form.
HeaderState HeaderForm::state() const {
    return {.stage = stage_,
            .inserting = inserting(),
            .viewing = viewOnly(),
            .readOnly = readOnly,
            .readOnlyWhy = readOnlyWhy,
            .locked = locked,
            .withLines = withLines,
            .posted = document.Posted == 1,
            .void_ = document.Void_ == 1,
            .periodOpen = periodOpen,
            .orderClosed = orderClosed,
            .numberOpen = numberOpen,
            .rowOffered = approvalPage.rowOffered(),
            .rights = &rights};
}

// The reason is a function too, because it differs with the cause that readState found.
HeaderRules::Unless HeaderForm::whileReadOnly() {
    return {[](const HeaderState& s) { return s.readOnly; }, [](const HeaderState& s) { return s.readOnlyWhy; }};
}

HeaderRules::Unless HeaderForm::until(Step step, std::string why) {
    return {[step](const HeaderState& s) { return !s.stage.has(step); }, std::move(why)};
}

// With markInView set, a document opened only for viewing can still be approved here.
HeaderRules::Row HeaderForm::approvalReasons() const {
    const bool marksInView = kind.approval.markInView;
    return {{[](const HeaderState& s) { return !s.rowOffered; },
             "Select your own approval row; a supervisor may also clear another's."},
            {[](const HeaderState& s) { return s.posted; }, "A posted document keeps its approvals."},
            {[](const HeaderState& s) { return s.void_; }, "A void document keeps its approvals."},
            {[marksInView](const HeaderState& s) { return s.viewing && !marksInView; },
             "A document opened only to be looked at keeps its approvals here; open it for change."}};
}

// Steps not named keep their state. With Rate and Entity open (1 + 2 = 3), opening Lines and Ok
// gives 3 + 16 + 32 = 51; closing those two gives 3 again.
void HeaderForm::reach(std::initializer_list<Step> steps, bool open) {
    for (const Step step : steps)
        stage_.open = open ? stage_.open | static_cast<unsigned>(step) : stage_.open & ~static_cast<unsigned>(step);
}

bool HeaderForm::Init() {
    if (!UpdateForm::Init())
        return false;
    if (inserting()) {
        document.TrDate = Date::today();
        document.TrTime = serverTime(ctx, kind.clock);
        immediateApprove = GLO.ImmediateApprove;
    } else {
        lastDate_ = document.TrDate;
    }
    readType();
    readState();
    return true;
}

// Puts today's date through acceptDate as if it had been typed, so that takeDate runs and
// lastDate_ gets its first value. If today lies outside the current period, the date falls back to
// the still unset lastDate_.
void HeaderForm::Open() {
    if (inserting())
        date.accept();
}

// The state is read first, so that rules asked during the base's reset answer from fresh values.
void HeaderForm::Reset() {
    readState();
    UpdateForm::Reset();
}

void HeaderForm::PrimeFields() {
    document.SiteID = GLO.CurrentSiteID;
    document.PeriodID = GLO.CurrentPeriod;
    document.EntityID = GLO.CurrentEntityID;
    document.Added_by = GLO.CurrentLogin;
}

// Asks the document again instead of using `locked`, since someone may have approved it after the
// last Reset.
bool HeaderForm::MayDelete() {
    if (!document.lockedByApproval())
        return true;
    tell(warning("It cannot be deleted."));
    return false;
}

// The login is written to the row first; once the row is deleted there is nothing left to carry
// it.
void HeaderForm::DeleteAction() {
    document.Changed_by = GLO.CurrentLogin;
    document.header.Update();
    document.header.Delete();
}

bool HeaderForm::TakeCompleted() {
    db.atomically([this] {
        // Of two users who complete it at once, the second must see the number that the first has given it.
        document.header.Lock();
        // Stores the entries first, so that the approval rows and the number can be worked out
        // from the stored row.
        save();
        if (changing() && stampsChanges()) {
            db.run("update ? set Changed_by = ? where ?", document.lines.SqlTable(), GLO.CurrentLogin, document.key());
            document.Changed_by = GLO.CurrentLogin;
        }
        requestApprovalRows();
        // By default only an empty number or one that starts with a colon is replaced: ":123" is,
        // "A-17" is not. A void document gets no number here.
        if (!numberedByHand && document.Void_ == 0 && wantsNumber())
            document.TrNo = nextNumber();
        // The number and Changed_by were set after the first save, so they need this second one.
        save();
        documentStored();
        // Brings the buffer level with the row before the immediate approval below works from it.
        document.header.Reread();
    });

    // The document stands whether or not this goes through: it can still be approved on its tab or in the browse.
    attempt(ctx, [this] {
        // The box starts from GLO.ImmediateApprove, so it may be ticked for a login that cannot
        // see it. The shown() test keeps such a login from approving without the right.
        if (inserting() && immediateApprove == 1 && immediate.shown() && fetchOwnApprovalRow(document))
            approve(*this, document, kind.immediate);
    });
    return true;
}

bool HeaderForm::TakeViewOk() {
    attempt(ctx, [this] { requestApprovalRows(); });
    return true;
}

void HeaderForm::storeHeader() {
    if (document.Void_ == 0)
        document.header.Update();
}

// The two type tables hold the same mark differently: as the text "1" in QZT and as the number 1
// in MFTT.
void HeaderForm::readType() {
    document.types.TryFetch(document.TrType);
    numberedByHand = document.kind == "IN" ? QZT.ManualNo == "1" : MFTT.ManualNo == 1;
    // A stored document keeps its number, but one that was left without must be able to get it.
    numberOpen = numberedByHand && (inserting() || document.provisionalNumber());
}

// True means refused, so the caller must stop there.
bool HeaderForm::refusedForLines(Control& field) {
    if (!document.hasLines())
        return false;
    tell(warning("It cannot be changed"));
    field.refuse();
    return true;
}

/// A stored document shows its type even when the login may no longer use it.
Sql HeaderForm::offeredTypes() const {
    const Sql all("select TrType, ? from ?", Sql(document.kind == "IN" ? "Description" : "TRNAME"),
                  document.types.SqlTable());
    if (!inserting())
        return Sql("? where TrType = ?", all, document.TrType);
    // The kind's filter stands in parentheses so that an "or" inside it cannot loosen the
    // conditions on login, site and entity.
    return Sql("? join ? using (TrType) where LoginID = ? and SiteID = ? and EntityID between ? and ? and (?) "
               "order by TrType",
               all, document.typeUsers.SqlTable(), GLO.CurrentLogin, GLO.CurrentSiteID, GLO.Entity1, GLO.Entity2,
               kind.typeFilter);
}

void HeaderForm::readState() {
    period = governingPeriod();
    locked = document.lockedByApproval();
    readOnly = locked || document.Void_ == 1 || period.closedForEntry();
    // Tests in the same order as above, so the first cause wins: an approved document in a closed
    // period is reported as approved.
    readOnlyWhy = locked                    ? "The document is approved, or on its way there."
                  : document.Void_ == 1     ? "The document is void."
                  : period.closedForEntry() ? "The period is closed for entry."
                                            : "";
    withLines = document.hasLines();
    readApprovalBounds(period);
}

// When an approval row is selected, the period passed in is freshly read, while `period` and
// readOnly stay as of the last Reset. An order at status 4 (received) does not count as closed; 5
// and 6 do.
void HeaderForm::readApprovalBounds(const Period& governing) {
    periodOpen = governing.open();
    const std::string order = orderOfDocument();
    orderClosed = !order.empty() && orderStatus(ctx, order) >= OrderStatus::Closed;
}

// A refused date is replaced by the last accepted one and never reaches takeDate.
void HeaderForm::acceptDate() {
    if (const std::optional<Message> outside = outsideCurrentPeriod(ctx, document.TrDate)) {
        tell(*outside);
        document.TrDate = lastDate_;
        date.select();
        return;
    }
    takeDate();
    lastDate_ = document.TrDate;
}

Response HeaderForm::updateLine(Request lineRequest) {
    // A change is let through even on an approved document; only inserting and deleting stop here.
    if (lineRequest != Request::Change && document.lockedByApproval()) {
        tell({lineRequest == Request::Insert ? "Cannot insert approved transaction detail"
                                             : "Cannot delete approved transaction detail"});
        return Response::Cancelled;
    }
    // A line that may not go is refused before anything of the header is stored. Other requests store it first, as the
    // line form works on the stored header.
    const bool deleting = lineRequest == Request::Delete;
    if (deleting && !mayUpdateLine(lineRequest))
        return Response::Cancelled;
    storeHeader();
    if (!deleting && !mayUpdateLine(lineRequest))
        return Response::Cancelled;
    return ctx.call(lineRequest, kind.lineForm);
}

void HeaderForm::afterLineForm() {
    // Must come first: the test below needs the read-only state as it is after the line form.
    readState();
    // The database keeps the totals in the header. Edits that could not be stored are not thrown away for them.
    if (!readOnly && !document.header.Changed()) {
        storeHeader();
        lineFormReturned();
    }
    Reset();
}

// Once a single approval exists the rows are left alone, so completing the document again cannot
// disturb them.
void HeaderForm::requestApprovalRows() {
    if (document.Void_ == 0 && !document.lockedByApproval())
        createApprovalRows();
}

} // namespace korva
