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
    /// Whether the document's period and order let anybody act. Asked whenever a row is selected.
    std::function<bool()> possible;

    struct Names {
        const char* tab = "TAB9";
        const char* characteristics = "GROUP3";
        const char* sequence = "STRING28";
        const char* partial = "STRING29";
        const char* description = "STRING30";
    } names;
};

/// The page of a header form that lists the approval rows. An approver marks and clears their own row; a supervisor
/// may also clear another's.
class ApprovalTab : public Control {
public:
    ApprovalTab(Window& window, const Document& document, TabApproval rules, Handler afterMark);

    /// Disables the button until the user selects a row.
    void holdBack() { offered_ = false; }

private:
    void load() override;
    void takeRow();
    void press();

    const Document& document_;
    TabApproval rules_;
    Handler afterMark_;

    ZUBSQL1& list_;
    Control& sequence_;
    Control& partial_;
    Control& description_;
    Control& characteristics_;
    Control& button_;
    bool offered_ = false;
    bool rowApproved_ = false;
};

} // namespace korva
