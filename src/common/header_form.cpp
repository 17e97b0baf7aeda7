#include "header_form.h"

#include "calendar.h"

namespace korva {

HeaderForm::HeaderForm(Context& ctx, HeaderKind headerKind)
    : UpdateForm(ctx, headerKind.name, headerKind.caption, headerKind.document.header, headerKind.captionLead),
      kind(std::move(headerKind)) {
    lockWithDocument(time, number, manualRef, otherRef, headerNote, footerNote, lineButtons.insert, lineButtons.remove);
    date.enabledWhen([this] { return !readOnly || (!kind.closedPeriodLocksDate && !locked && document.Void_ == 0); })
        .enabledWhen([this] { return inserting() || rights.has(kind.dateRight); })
        .onAccepted([this] { acceptDate(); });
    number.onAccepted([this] { numberTyped_ = true; });
    type.prompt("Transaction &Type:").enable(inserting());
    immediate.shownWhen(rights.granted("Immediate")).enable(inserting());

    lines.SetWhereClause([this] { return document.keyIn(document.lines); })
        .InitUpdate(
            lineButtons, [this](Request request) { return updateLine(request); }, [this] { afterLineForm(); });
    lineButtons.insert.shownWhen(rights.granted("Insert"));
    lineButtons.change.shownWhen(rights.granted("Change"));
    lineButtons.remove.shownWhen(rights.granted("Delete"));
    openLines(!inserting());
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

void HeaderForm::Open() {
    if (inserting())
        date.accept();
}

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

bool HeaderForm::MayDelete() {
    if (!document.lockedByApproval())
        return true;
    tell(warning("It cannot be deleted."));
    return false;
}

void HeaderForm::DeleteAction() {
    document.Changed_by = GLO.CurrentLogin;
    document.header.Update();
    document.header.Delete();
}

bool HeaderForm::TakeCompleted() {
    db.atomically([this] {
        // Of two users who complete it at once, the second must see the number that the first has given it.
        document.header.Lock();
        save();
        if (changing() && stampsChanges()) {
            db.run("update ? set Changed_by = ? where ?", document.lines.SqlTable(), GLO.CurrentLogin, document.key());
            document.Changed_by = GLO.CurrentLogin;
        }
        requestApprovalRows();
        if (!numberedByHand && document.Void_ == 0 && wantsNumber())
            document.TrNo = nextNumber();
        save();
        documentStored();
        document.header.Reread();
    });

    // The document stands whether or not this goes through: it can still be approved on its tab or in the browse.
    attempt(ctx, [this] {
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

void HeaderForm::readType() {
    document.types.TryFetch(document.TrType);
    numberedByHand = document.kind == "IN" ? QZT.ManualNo == "1" : MFTT.ManualNo == 1;
    // A stored document keeps its number, but one that was left without must be able to get it.
    number.enable(numberedByHand && (inserting() || document.provisionalNumber()));
}

void HeaderForm::openLines(bool open) {
    lines.enable(open);
    ok.enable(open);
}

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
    return Sql("? join ? using (TrType) where LoginID = ? and SiteID = ? and EntityID between ? and ? and (?) "
               "order by TrType",
               all, document.typeUsers.SqlTable(), GLO.CurrentLogin, GLO.CurrentSiteID, GLO.Entity1, GLO.Entity2,
               kind.typeFilter);
}

void HeaderForm::readState() {
    period = governingPeriod();
    locked = document.lockedByApproval();
    readOnly = locked || document.Void_ == 1 || period.closedForEntry();
    withLines = document.hasLines();
}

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
    readState();
    // The database keeps the totals in the header. Edits that could not be stored are not thrown away for them.
    if (!readOnly && !document.header.Changed()) {
        storeHeader();
        lineFormReturned();
    }
    Reset();
}

void HeaderForm::requestApprovalRows() {
    if (document.Void_ == 0 && !document.lockedByApproval())
        createApprovalRows();
}

} // namespace korva
