#pragma once

#include "approval.h"
#include "platform/ui/window_manager.h"
#include "platform/ui/zubsql1.h"

namespace korva {

/// How one kind of document is approved on its form.
struct TabApproval {
    ApprovalPath approve;
    ApprovalPath unapprove;
    AuditTrail trail;
    /// Whether a mark made on a document opened for view stands. It does not on a form that undoes everything it
    /// wrote when a view closes, so there the button stays off.
    bool markInView = true;

    struct Names {
        const char* tab = "TAB9";
        const char* characteristics = "GROUP3";
        const char* sequence = "STRING28";
        const char* partial = "STRING29";
        const char* description = "STRING30";
    } names;
};

/// The page of a header form that lists the approval rows. An approver marks and clears their own row; a supervisor
/// may also clear another's. When the button is enabled is for the form's table to say.
class ApprovalTab : public Control {
public:
    ApprovalTab(Window& window, const Document& document, TabApproval rules, Handler afterMark);

    Control& button() const { return button_; }
    Control& characteristics() const { return characteristics_; }
    /// The approval set of the document's type was found, and the document is not only looked at.
    bool describesSet() const { return describesSet_; }
    /// Runs whenever a row is selected, for the form to read again what decides the button.
    void onRowSelected(Handler handler) { rowSelected_ = std::move(handler); }
    /// The row selected is the login's own, or one that a supervisor may clear.
    bool rowOffered() const { return offered_; }

private:
    void load() override;
    void takeRow();
    void press();

    const Document& document_;
    TabApproval rules_;
    Handler afterMark_;
    Handler rowSelected_;

    ZUBSQL1& list_;
    Control& sequence_;
    Control& partial_;
    Control& description_;
    Control& characteristics_;
    Control& button_;
    bool offered_ = false;
    bool describesSet_ = false;
    bool rowApproved_ = false;
};

} // namespace korva
