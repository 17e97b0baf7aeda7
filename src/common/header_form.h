#pragma once

#include "approval_tab.h"
#include "calendar.h"
#include "period.h"
#include "platform/ui/file_drop.h"
#include "platform/ui/rule_table.h"
#include "platform/ui/update_form.h"
#include "rights_mask.h"

namespace korva {

/// The steps by which a new document opens up: type and date give the exchange rate, the rate lets the entity and the
/// order be chosen, and the order opens the lines and OK. A stored document opens with all of them.
enum class Step : unsigned {
    Rate = 1,   ///< The exchange-rate period may be typed.
    Entity = 2, ///< The entity may be chosen.
    Source = 4, ///< What the lines come from may be chosen: the order, or the receipt.
    Crew = 8,   ///< The labour and shift codes may be chosen.
    Lines = 16, ///< Lines may be entered.
    Ok = 32,    ///< The document may be completed.
};

/// The steps open so far.
struct Stage {
    unsigned open = 0;
    bool has(Step step) const { return (open & static_cast<unsigned>(step)) != 0; }
};

/// What a header form's table decides from. It is worked out anew from memory whenever it is asked, so it answers
/// what the document is now, and once for each time the window is drawn.
struct HeaderState {
    Stage stage;
    bool inserting = false;
    bool viewing = false;
    /// Approved, on its way there, void, or its period closed for entry, as of the last reset.
    bool readOnly = false;
    const char* readOnlyWhy = "";
    /// Approved, or on its way there, as of the last reset.
    bool locked = false;
    bool withLines = false;
    bool posted = false;
    bool void_ = false;
    /// The period in which the document is booked lets it be approved.
    bool periodOpen = false;
    bool orderClosed = false;
    /// A number typed by hand may be given: the type is numbered by hand and the document has no number yet.
    bool numberOpen = false;
    /// The approval row selected is the login's own, or a supervisor's to clear.
    bool rowOffered = false;
    const RightsMask* rights = nullptr;

    bool has(std::string_view right) const { return rights->has(right); }
};

using HeaderRules = RuleTable<HeaderState>;

/// What tells one header form from another, as far as data can say it.
struct HeaderKind {
    std::string name;
    std::string caption;
    std::string captionLead;
    /// Every list has "Insert", "Change" and "Delete" for the lines, "Immediate", and the right to change the date.
    RightsKey rights;
    std::string dateRight = "Trdate";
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
    /// The production order whose closing stops approval; none where the document has no order of its own.
    virtual std::string orderOfDocument() const { return {}; }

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
    /// Opens or closes steps of a new document. The only way the stage changes.
    void reach(std::initializer_list<Step> steps, bool open = true);
    /// Lets the user get at the lines and complete the document, or not.
    void openLines(bool open = true) { reach({Step::Lines, Step::Ok}, open); }
    /// Refuses the change of a field on a document that has lines, with "It cannot be changed".
    bool refusedForLines(Control& field);

    /// The document in the words of the table. A kind's rows read what only it knows from the form itself.
    HeaderState state() const;
    /// The reason that turns a control off while the document is read-only.
    static HeaderRules::Unless whileReadOnly();
    /// The reason that turns a control off until the stage has this step.
    static HeaderRules::Unless until(Step step, std::string why);
    /// Enabled unless the document is read-only, for each of these.
    template <class... Controls>
    void lockWithDocument(Controls&... controls) {
        (rules.enabled(controls, {whileReadOnly()}), ...);
    }
    /// What keeps the Approve button off on every kind of document. A kind adds its own reasons to these.
    HeaderRules::Row approvalReasons() const;

    // Pieces of layout.
    Control& dateAndTime() { return row(date, time); }
    Control& headerNotePage() { return page("&Header Note", form(headerNote)); }
    Control& footerNotePage() { return page("&Footer Note", form(footerNote)); }
    Control& bottomRow() { return row(immediate, stretch(), ok, cancel); }
    /// On a document whose first page is "&ID" the lines' Insert takes N, the only letter of its words that the header
    /// leaves, and Cancel the L; a labour code gives its L up for B. Alt+C still changes a line, as in every list.
    void lettersAroundTheIdPage();

    const HeaderKind kind;
    const Document& document = kind.document;
    RightsMask rights{*this, kind.rights};
    /// When each control is enabled, shown or writable. A kind's row for a control replaces the one written here.
    HeaderRules rules{[this] { return state(); }};

    // As of the last Reset.
    Period period;
    bool locked = false; ///< By approval.
    bool readOnly = false;
    const char* readOnlyWhy = "";
    bool withLines = false;
    // As of the last Reset, or the last approval row selected.
    bool periodOpen = false;
    bool orderClosed = false;
    bool numberedByHand = false;
    bool numberOpen = false;

    Control& date = entry(document.TrDate).prompt("Date/Time:").required();
    Control& time = entry(document.TrTime, "t1");
    FileDropClass& type = make<FileDropClass>("LOC:TRTYPE", document.TrType, [this] { return offeredTypes(); });
    Control& number = entry(document.TrNo).prompt("Transaction No:");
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
    void readApprovalBounds(const Period& governing);
    void acceptDate();
    Response updateLine(Request request);
    void afterLineForm();
    void requestApprovalRows();

    Date lastDate_;
    bool numberTyped_ = false;
    Stage stage_;
};

} // namespace korva
