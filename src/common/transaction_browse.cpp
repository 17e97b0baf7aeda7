/*
 * Runs a document browse from the data in a BrowseKind: the list, its buttons and the actions on
 * the highlighted document. Selecting a row runs readRow, which reads the header again and leaves
 * its findings in found, locked, quoted_ and ownRowOpen_. The button conditions read these
 * together with period, which Init and TakeEvent renew. Approving, voiding, printing, posting and
 * changing the number go through act or actIf, which reread the header first and refresh the row
 * afterwards.
 */
#include "transaction_browse.h"

#include "platform/beldu/beldu.h"
#include "platform/grendo/grendo.h"
#include "printing.h"

#include <fmt/core.h>

namespace korva {
namespace {

/// Whatever has no account of its own is posted to this one, so the entity must have it.
Verdict errorAccountSet(const Document& document) {
    // The left join catches both a null ErrorCOAID and one that names no account in GLCOA, since
    // either leaves a.COAID null.
    if (document.ctx.sql.exists("select from QZENTITY e left join GLCOA a on a.COAID = e.ErrorCOAID "
                                "where e.EntityID = ? and a.COAID is null",
                                document.EntityID))
        return Message{"Error : Field System Error Account in Entities has not been set",
                       "Post Manufacturing Transaction", MessageIcon::Stop};
    return {};
}

} // namespace

// The base class reads name and caption before browseKind is moved into kind. In the class,
// document and rights are declared after kind because their initialisers read it.
TransactionBrowse::TransactionBrowse(Context& ctx, BrowseKind browseKind)
    : WindowManager(ctx, browseKind.name, browseKind.caption), kind(std::move(browseKind)) {
    const auto openForEntry = [this] { return !period.closedForEntry(); };
    const auto stillOpen = [this] { return found && !locked && document.Void_ == 0; };

    list.OnNewSelection([this] { readRow(); }).InitUpdate(update, [this](Request asked) { return callForm(asked); });
    update.insert.enabledWhen(rights.granted("Insert")).enabledWhen(openForEntry);
    // Unlike Insert and Delete, Change does not depend on the period here, so the form can still
    // be opened in a closed one.
    update.change.enabledWhen(rights.granted("Change"));
    update.remove.enabledWhen(rights.granted("Delete")).enabledWhen(openForEntry);

    approveButton.shownWhen(rights.granted("Approve"))
        .enabledWhen([this] { return ownRowOpen_ && document.Posted == 0 && document.Void_ == 0; })
        .onAccepted([this] {
            act([this] {
                // Fetched again, because the button's condition rests on what readRow found when
                // the row was selected, and the approval may have moved on since.
                if (fetchOwnApprovalRow(document))
                    approve(*this, document, kind.approval);
            });
        });
    voidButton.shownWhen(rights.granted("Void"))
        .enabledWhen(stillOpen)
        .enabledWhen([this] { return !quoted_; })
        .onAccepted([this] { actIf([this] { return voidDocument(); }); });
    changeNumberButton.shownWhen([this] { return mayChangeNumber(); }).enabledWhen(stillOpen).onAccepted([this] {
        act([this] { this->ctx.call(Request::None, kind.changeNumber); });
    });
}

// The counterpart of Open, under the name reported there. If Open never ran, inUseAs_ is empty and
// there is nothing to take back.
TransactionBrowse::~TransactionBrowse() {
    if (!inUseAs_.empty()) {
        SETCOUNTWINDOW(0);
        MYACCESSECURITY(2, inUseAs_);
    }
}

void TransactionBrowse::showDocuments(Query rows, std::vector<ListColumn> columns,
                                      std::vector<SortChoice> sortChoices) {
    const Sql header = document.header.Prefix();
    auto& locator = make<Locator>();
    Control& choose =
        button("SELECT", "Se&lect", Icon::Select).show(request == Request::Select).onAccepted([this] { complete(); });
    // The ranges include both ends. A document without a type is listed for every login; one with
    // a type needs an entry for the current login in typeUsers. Each ? before a dot takes the
    // header's prefix as a piece of the statement.
    list.SetView(std::move(rows)
                     .where("?.SiteID between ? and ?", header, GLO.SiteID1, GLO.SiteID2)
                     .where("?.EntityID between ? and ?", header, GLO.Entity1, GLO.Entity2)
                     .where("?.PeriodID between ? and ?", header, GLO.Period1, GLO.Period2)
                     .where("?.TrType is null or ?.TrType in (select TrType from ? where LoginID = ?)", header, header,
                            document.typeUsers.SqlTable(), GLO.CurrentLogin),
                 std::move(columns))
        .ResetSortColumn(document.TrDate)
        .InitLocator(locator)
        .InitSelect(choose);
    sortControls.contain({&make<SortBar>(list, std::move(sortChoices))});

    const int firstId = kind.reports.firstId;
    const auto printable = [this] { return found && document.Void_ == 0; };
    const auto printed = [this] { return document.Printed != 0; };
    // R in every browse and on every row: P would go to Post where the row can be posted, and wander with the row.
    Control& preview = button("PREVIEW", "P&review").shownWhen(rights.granted("Preview")).enabledWhen(printable);
    preview.onAccepted([this, firstId] {
        MFPREVIEWBUTTON(std::to_string(firstId), kind.caption, document.SiteID, document.Sys);
        Reset();
    });
    // Exactly one of the two is shown, by document.Printed. Both run report firstId and differ in
    // their caption ids: a firstId of 100 gives "100" and "100R".
    Control& first = printButton("PRINT", "Pri&nt", std::to_string(firstId), firstId).shownWhen(std::not_fn(printed));
    Control& again = printButton("REPRINT", "Repri&nt", std::to_string(firstId) + "R", firstId).shownWhen(printed);

    // A kind without posting gets a hidden empty row instead, so the handlers that dereference
    // kind.posting are never created for it.
    layout(row(locator, stretch(), sortControls), list.tip("Browsing Records"),
           row(update.row, choose, stretch(), preview, approveButton,
               row(first).named("GROUPPRINT").shownWhen(rights.granted("Print")).enabledWhen(printable),
               row(again).named("GROUPREPRINT").shownWhen(rights.granted("Reprint")).enabledWhen(printable),
               kind.posting ? postingButtons() : row().hide(), ownButtons),
           row(furtherForms().enabledWhen(printable), stretch(), voidButton, changeNumberButton,
               cancelButton("EXIT", "E&xit", Icon::Exit)));
    list.select();
}

bool TransactionBrowse::Init() {
    period = currentPeriod(ctx);
    // Captions are a nicety: if the database cannot give them, the buttons keep those they were
    // built with and the browse still opens.
    attempt(ctx, [this] {
        for (const auto& [captionId, control] : printButtons_)
            captionFromReport(captionId);
    });
    return true;
}

// An empty answer leaves the present caption. The lookup throws for an id that printButton has not
// registered, so an id must be composed the same way in both places.
void TransactionBrowse::captionFromReport(const std::string& captionId) {
    if (const std::string caption = sql.call("QZ_LabelReportID", captionId).text(); !caption.empty())
        printButtons_.at(captionId)->text(caption);
}

void TransactionBrowse::Open() {
    inUseAs_ = servicesInForce().errorHandler().GetProcedureName(ctx.errorStatus);
    SETCOUNTWINDOW(1);
    MYACCESSECURITY(1, inUseAs_);
}

// The conditions of Insert, Delete, Post and Unpost read period, so a period closed elsewhere in
// the meantime takes effect at the next event.
void TransactionBrowse::TakeEvent() {
    period = currentPeriod(ctx);
}

void TransactionBrowse::act(const std::function<void()>& action) {
    actIf([&] {
        action();
        return true;
    });
}

void TransactionBrowse::actIf(const std::function<bool()>& action) {
    // Starts as true so that the row is also refreshed when the header can no longer be read or
    // the action breaks off; only an action that returns false leaves it alone.
    bool done = true;
    attempt(ctx, [&] {
        if (document.header.Reread())
            done = action();
    });
    if (done)
        list.RefreshRowFromTable();
}

Control& TransactionBrowse::printButton(std::string name, std::string caption, const std::string& captionId,
                                        int reportId) {
    Control& control = button(std::move(name), std::move(caption), Icon::Printer);
    printButtons_[captionId] = &control;
    return control.onAccepted([this, reportId] { act([&] { print(reportId); }); });
}

// Post is shown until the document is both approved and posted, and Unpost from then on; an
// unapproved document thus shows Post, but disabled. The period is judged differently for each: a
// Status of 3 would allow Post, since only 1 and 2 close entry, but not Unpost, which needs 0.
Control& TransactionBrowse::postingButtons() {
    const auto posted = [this] { return document.Approved == 1 && document.Posted != 0; };
    Control& postButton = button("POST", "&Post")
                              .shownWhen(std::not_fn(posted))
                              .enabledWhen([this] { return document.Approved == 1 && !period.closedForEntry(); })
                              .onAccepted([this] { act([this] { post(); }); });
    Control& unpostButton =
        button("UNPOST", "&Unpost").shownWhen(posted).enabledWhen([this] { return period.open(); }).onAccepted([this] {
            act([this] { unpost(); });
        });
    return row(postButton, unpostButton).named("GROUPPOST").shownWhen(rights.granted("Post/Unpost"));
}

Control& TransactionBrowse::furtherForms() {
    std::vector<Control*> buttons;
    for (int form = 2; form <= 5; ++form) {
        const std::string right = fmt::format("Print{}", form);
        // With a firstId of 100, Print2 is report 101 and Print5 is 104. These ids differ from
        // firstId, so print runs them as copies. The rights list of each browse must name Print2
        // to Print5, because granted throws otherwise.
        const int id = kind.reports.firstId + form - 1;
        buttons.push_back(&printButton(upper(right), right, std::to_string(id), id).shownWhen(rights.granted(right)));
    }
    return container(Kind::Row, std::move(buttons)).named("GROUPFORMSET");
}

// Anyone but a supervisor needs the user group CHANGENO, in whatever case it is written. Since has
// is false for a right that the list lacks, a browse need not list "Restrict ChangeNo".
bool TransactionBrowse::mayChangeNumber() const {
    return isSupervisor(ctx) || (upper(GLO.CurrentUserGroup) == "CHANGENO" && !rights.has("Restrict ChangeNo"));
}

/// The buttons follow the document as it stands now, not as it stood when its page of the list was read.
void TransactionBrowse::readRow() {
    // Should a question fail, nothing is offered on the strength of the previous document's answers.
    found = ownRowOpen_ = false;
    if (!document.header.Reread())
        return;
    locked = document.lockedByApproval();
    // Whichever of Print and Reprint is offered takes its caption as it now stands.
    captionFromReport(std::to_string(kind.reports.firstId) + (document.Printed != 0 ? "R" : ""));
    // A kind without quotedIn skips the query and counts as not quoted.
    quoted_ = kind.voiding.quotedIn != nullptr &&
              sql.exists("select from MF_MCHTransDtl where ? = ?", Sql(kind.voiding.quotedIn), document.TrNo);
    // An override may rely on document and locked, but not yet on found or ownRowOpen_, which are
    // set only after it.
    takeRow();
    // The order matters: document.row is worth reading only once the login's own approval row has
    // been fetched.
    ownRowOpen_ = fetchOwnApprovalRow(document) && document.row.Approved == 0;
    found = true;
}

// A failed check cancels the deletion before the form opens; other requests go straight to the
// form.
Response TransactionBrowse::callForm(Request formRequest) {
    if (formRequest == Request::Delete && !passes(*this, document, kind.deleteChecks))
        return Response::Cancelled;
    return ctx.call(formRequest, kind.form);
}

void TransactionBrowse::post() {
    if (passes(*this, document, {errorAccountSet}) && passes(*this, document, kind.posting->checks))
        ctx.call(Request::None,
                 [this] { kind.posting->dialog(std::string(document.SiteID), document.Sys, kind.posting->kind); });
}

void TransactionBrowse::unpost() {
    // Tested on the header that actIf has just reread, since another user may have changed the
    // document after the button was drawn.
    if (document.Approved != 1 || document.Posted != 1)
        return;
    if (sql.exists("select from GLTRHDR where TrNo = ? and Source = ? and Posted = 1", document.TrNo,
                   kind.posting->kind))
        tell({"Error : Cannot unpost because computer generated journal in G/L has been posted.",
              kind.posting->unpostCaption, MessageIcon::Stop});
    else
        sql.call("MF_UnPosting", document.SiteID, document.Sys, kind.posting->kind);
}

bool TransactionBrowse::voidDocument() {
    // The tests run from left to right, so the user is asked only about a document that can still
    // be voided.
    if (!passes(*this, document, kind.voiding.checks) || document.Approved != 0 || document.Posted != 0 ||
        !ask({"Are you sure you want to void this record ?|Voided records can not be restored.", "Void",
              kind.voiding.questionIcon}))
        return false;
    // If a call fails, none of them takes effect. actIf then still refreshes the row, as its flag
    // has not been set to false.
    db.atomically([this] { kind.voiding.calls(document); });
    return true;
}

void TransactionBrowse::print(int reportId) {
    PrintJob job{.reportId = std::to_string(reportId),
                 .mode = reportId == kind.reports.firstId ? PrintMode::Print : PrintMode::Copy,
                 .title = kind.reports.title,
                 .kind = document.kind,
                 .site = document.SiteID,
                 .sys = document.Sys,
                 .number = document.TrNo,
                 .heading = kind.caption};
    // The values are taken after act has reread the header, so the report's expressions see the
    // document as it now stands. The names are put in upper case to match those that the
    // expressions use.
    for (const Binding field : kind.reports.bound)
        job.boundNames[upper(fmt::format("{}:{}", document.header.Prefix(), document.header.ColumnOf(field)->name))] =
            field.get();
    printDocument(ctx, job);
}

} // namespace korva
