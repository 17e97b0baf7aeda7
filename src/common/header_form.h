#pragma once

#include "approval_tab.h"
#include "calendar.h"
#include "period.h"
#include "platform/ui/file_drop.h"
#include "platform/ui/update_form.h"
#include "rights_mask.h"

namespace korva {

/// What tells one header form from another, as far as data can say it.
struct HeaderKind {
    std::string name;
    std::string caption;
    std::string captionLead;
    /// Every list has "Insert", "Change" and "Delete" for the lines, "Immediate", and the right to change the date.
    RightsKey rights;
    std::string dateRight = "Trdate";
    /// Whether a period closed for entry locks the date with the rest of the header. Where it does not, only approval
    /// and void lock it, and the other rules of the date still hold.
    bool closedPeriodLocksDate = true;
    /// How finely a new document takes the server's time.
    Clock clock = Clock::ToTheMinute;

    Document document;
    /// What else a transaction type must meet to be offered for a new document, over the prefix QZT or MFTT.
    Sql typeFilter;
    std::function<void()> lineForm;

    TabApproval approval;
    /// Approval on OK, of a new document whose creator is one of its approvers.
    ApprovalPath immediate;
};

/// The form of a document with lines and approvers. It brings the controls that all such forms have, with their rules;
/// a form adds its own, sets the view of `lines`, and lays them all out.
///
/// On OK the header is stored, gets its approval rows and its final number, all at once; then it may be approved.
class HeaderForm : public UpdateForm {
protected:
    HeaderForm(Context& ctx, HeaderKind kind);

    bool Init() override;
    /// The date of a new document goes through its rules at once.
    void Open() override;
    void Reset() override;
    /// Site, period, entity and creator. A form that overrides it calls this first.
    void PrimeFields() override;
    bool MayDelete() override;
    void DeleteAction() override;
    bool TakeCompleted() override;
    /// Nothing is saved, but the document still gets its approval rows.
    bool TakeViewOk() override;
    bool HasUnsavedEntries() const override { return edited() && (inserting() || document.header.Changed()); }

    /// A date within the current period was accepted.
    virtual void takeDate() {}
    /// The period whose closing makes the document read-only.
    virtual Period governingPeriod() { return currentPeriod(ctx); }

    /// The form's own say before the line form opens, with the line in its buffer. Only a delete is asked about before
    /// the header is stored.
    virtual bool mayUpdateLine(Request) { return true; }
    /// The line form has returned, and the header of an open document has been read again.
    virtual void lineFormReturned() {}

    // The steps of completion. They run atomically, so they cannot talk to the user.

    /// Whether OK on an existing document puts the login on the header and on every line.
    virtual bool stampsChanges() const { return true; }
    /// Asked of a document that nobody has approved yet.
    virtual void createApprovalRows() = 0;
    /// Asked unless the type is numbered by hand.
    virtual bool wantsNumber() const { return document.provisionalNumber(); }
    /// A new document with no number, or one typed under another type. A number that another user gave it stands.
    bool newAndUnnumbered() const { return inserting() && (document.provisionalNumber() || numberTyped_); }
    virtual std::string nextNumber() = 0;
    /// The header is stored and has its number.
    virtual void documentStored() {}

    /// Stores what has been entered so far, unless the document is void.
    void storeHeader();
    /// Reads the header's type into its buffer, and opens the number of a type that is numbered by hand.
    void readType();
    /// Lets the user get at the lines and complete the document, or not.
    void openLines(bool open = true);
    /// Refuses the change of a field on a document that has lines, with "It cannot be changed".
    bool refusedForLines(Control& field);
    /// Disables these while the document is read-only.
    template <class... Controls>
    void lockWithDocument(Controls&... controls) {
        (controls.enabledWhen([this] { return !readOnly; }), ...);
    }

    // Pieces of layout.
    Control& dateAndTime() { return row(date, time); }
    Control& headerNotePage() { return page("&Header Note", form(headerNote)); }
    Control& footerNotePage() { return page("&Footer Note", form(footerNote)); }
    Control& bottomRow() { return row(immediate, stretch(), ok, cancel); }

    const HeaderKind kind;
    const Document& document = kind.document;
    RightsMask rights{*this, kind.rights};

    // As of the last Reset.
    Period period;
    bool locked = false; ///< By approval.
    bool readOnly = false;
    bool withLines = false;
    bool numberedByHand = false;

    Control& date = entry(document.TrDate).prompt("Date/Time:").required();
    Control& time = entry(document.TrTime, "t1");
    FileDropClass& type = make<FileDropClass>("LOC:TRTYPE", document.TrType, [this] { return offeredTypes(); });
    Control& number = entry(document.TrNo).prompt("Transaction No:").disable();
    Control& manualRef = entry(document.TrManualRef).prompt("Manual Ref. :");
    Control& otherRef = entry(document.TrManualRef2).prompt("Other Ref. :");
    Control& headerNote = memo(document.HeaderNote).prompt("Header Note:");
    Control& footerNote = memo(document.FooterNote).prompt("Footer Note:");
    ZUBSQL1& lines = make<ZUBSQL1>("LIST");
    UpdateButtons lineButtons{*this};
    ApprovalTab& approvalPage = make<ApprovalTab>(document, kind.approval, [this] { Reset(); });
    int immediateApprove = 0;
    Control& immediate = check("LOC:IMMEDIATEAPPROVE", immediateApprove, "Immediate Approve");

private:
    Sql offeredTypes() const;
    void readState();
    void acceptDate();
    Response updateLine(Request request);
    void afterLineForm();
    void requestApprovalRows();

    Date lastDate_;
    bool numberTyped_ = false;
};

} // namespace korva
