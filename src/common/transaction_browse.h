#pragma once

#include "approval.h"
#include "period.h"
#include "platform/ui/zubsql1.h"
#include "rights_mask.h"

namespace korva {

/// What tells one transaction browse from another, as far as data can say it.
struct BrowseKind {
    std::string name;
    std::string caption;
    RightsKey rights;
    Document document;

    std::function<void()> form;
    std::function<void()> changeNumber;
    ApprovalPath approval;

    struct Reports {
        int firstId; ///< Of Print, Reprint and Preview. Print2 to Print5 have the four that follow.
        std::string title;
        /// The fields that the expressions of report parameters may name.
        std::vector<Binding> bound;
    } reports;

    /// A kind that does not go to the ledger has no Post and no Unpost.
    struct Posting {
        std::string kind; ///< "IN" or "HA"
        std::string unpostCaption;
        /// Made after the check of the entity's error account.
        std::vector<Check> checks;
        /// The posting dialog, which the browse opens for the highlighted document and the kind above.
        void (*dialog)(const std::string& site, int sys, const std::string& kind) = nullptr;
    };
    std::optional<Posting> posting;

    struct Voiding {
        /// Made before the question.
        std::vector<Check> checks;
        MessageIcon questionIcon = MessageIcon::Question;
        /// Runs atomically.
        std::function<void(const Document&)> calls;
        /// The column in which machine-usage lines quote documents of this kind. A quoted one cannot be voided here.
        const char* quotedIn = nullptr;
    } voiding;

    /// Made before the form is asked to delete.
    std::vector<Check> deleteChecks;
};

/// The list of one kind of document, with the buttons that act on the highlighted one. A browse adds the conditions of
/// its own to the buttons, and ends its constructor with showDocuments.
class TransactionBrowse : public WindowManager {
public:
    ~TransactionBrowse() override;

protected:
    TransactionBrowse(Context& ctx, BrowseKind kind);

    bool Init() override;
    void Open() override;
    void TakeEvent() override;

    /// The highlighted document has been read: a browse reads here what else its buttons depend on.
    virtual void takeRow() {}

    /// Lists those of `rows` that lie in the user's ranges and are of a type that the login may use, by date.
    void showDocuments(Query rows, std::vector<ListColumn> columns, std::vector<SortChoice> sortChoices);
    /// Does something to the highlighted document, as it now stands, and shows what became of it.
    void act(const std::function<void()>& action);
    /// The same, for an action that may come to nothing; then the row is left as it is shown.
    void actIf(const std::function<bool()>& action);

    const BrowseKind kind;
    const Document& document = kind.document;
    RightsMask rights{*this, kind.rights};

    /// The current period, as of this event.
    Period period;
    // The highlighted document.
    bool found = false;
    bool locked = false; ///< By approval.

    ZUBSQL1& list = make<ZUBSQL1>("LIST");
    UpdateButtons update{*this};
    Control& approveButton = button("APPROVE", "&Approve", Icon::Tick);
    Control& voidButton = button("VOID", "&Void", Icon::Void);
    Control& changeNumberButton = button("CHANGETRNO", "Change N&o");
    /// Room, after Post, for buttons of a browse's own.
    Control& ownButtons = row();
    /// "Sort By:" and its button.
    Control& sortControls = row();

private:
    Control& printButton(std::string name, std::string caption, const std::string& captionId, int reportId);
    Control& postingButtons();
    Control& furtherForms();
    bool mayChangeNumber() const;

    void readRow();
    Response callForm(Request formRequest);
    void post();
    void unpost();
    /// False when nothing was voided after all, so that the row stays as it is shown.
    bool voidDocument();
    void print(int reportId);
    /// Gives the print button of this caption id the caption that the database has for it.
    void captionFromReport(const std::string& captionId);

    /// The print buttons, by the id of their caption.
    std::map<std::string, Control*> printButtons_;
    bool quoted_ = false;
    bool ownRowOpen_ = false;
    /// The name under which it was reported open; empty until then.
    std::string inUseAs_;
};

} // namespace korva
