/*
 * Shows a document's approval rows on its form and lets the user mark or clear the selected one.
 * Selecting a row runs takeRow, which works out what the button would do and whether this login
 * may do it, and then tells the form. Pressing the button runs press, which goes by that result
 * and leaves the checks and the storing to approve or unapprove. The document is held by reference
 * and must outlive the page.
 */
#include "approval_tab.h"

#include "platform/rights/rights.h"

#include <fmt/core.h>

namespace korva {

// The base takes the tab's name before rules is moved into rules_; the controls made after that
// must read rules_.
ApprovalTab::ApprovalTab(Window& window, const Document& document, TabApproval rules, Handler afterMark)
    : Control(window, Kind::Page, rules.names.tab), document_(document), rules_(std::move(rules)),
      afterMark_(std::move(afterMark)), list_(window.make<ZUBSQL1>("LIST:2")),
      sequence_(window.label("").named(rules_.names.sequence)), partial_(window.label("").named(rules_.names.partial)),
      description_(window.label("").named(rules_.names.description).bold()),
      characteristics_(window.group(" Approval Characteristics ", description_, sequence_, partial_)
                           .named(rules_.names.characteristics)),
      button_(window.button("APPROVE", "", Icon::Tick)) {
    const Document::ApprovalRow& row = document.row;
    list_
        .SetView(from(document.approvals), {{"A", row.Approved, 12, Icon::Tick},
                                            {"GroupNo", row.GroupNo, 35},
                                            {"ApproverNo", row.ApproverNo, 45},
                                            {"Approver ID", row.ApproverID, 48},
                                            {"Approved Date", row.ApprovedDate, 40}})
        .SetWhereClause([this] { return document_.keyIn(document_.approvals); })
        .OnNewSelection([this] { takeRow(); });
    button_.textFrom([this] { return rowApproved_ ? "Una&pprove" : "A&pprove"; }).onAccepted([this] { press(); });

    text("&Approval");
    contain({&window.row(list_, window.column(characteristics_, window.stretch(), button_))});
}

void ApprovalTab::load() {
    Context& ctx = window_.ctx;
    if (document_.Approved == 1)
        text("&Approved");
    // In a view-only window no set is looked up, so the characteristics stay blank and
    // describesSet stays false.
    const auto set = window_.viewOnly() ? std::nullopt : approvalSetLine(document_);
    if (!set)
        return;
    describesSet_ = true;
    sequence_.text(set->Sequential != 1 ? "Not Sequential"
                   : set->Group_ == 1   ? "Sequential, Group"
                                        : "Sequential, No Group");
    partial_.text(set->Partial == 1 ? fmt::format("Partial, Minimal = {}", set->Minimal) : "Not Partial");
    description_.text(
        ctx.sql.text("select a.Description from QZAPPROVALSET a join ? using (ApprovalSetID) where TrType = ?",
                     document_.types.SqlTable(), document_.TrType));
}

void ApprovalTab::takeRow() {
    Context& ctx = window_.ctx;
    rowApproved_ = document_.row.Approved == 1;
    // An approved row is open to its approver and to a supervisor, an unapproved one to its
    // approver alone.
    const bool entitled = document_.row.ApproverID == ctx.GLO.CurrentLogin || (rowApproved_ && isSupervisor(ctx));
    offered_ = list_.HasRows() && entitled;
    // Called last, because the form reads rowOffered from here.
    if (rowSelected_)
        rowSelected_();
}

void ApprovalTab::press() {
    // approve and unapprove write the row in the buffer, so it must first be the one selected in
    // the list.
    list_.UpdateBuffer();
    // After a refusal the caption stays, no edit is noted and afterMark_ does not run.
    if (!(rowApproved_ ? unapprove(window_, document_, rules_.unapprove, rules_.trail)
                       : approve(window_, document_, rules_.approve)))
        return;
    text(document_.lockedByApproval() ? "&Approved" : "&Approval");
    // On a form that holds a transaction, Cancel loses the mark like any other entry.
    window_.noteEdit();
    afterMark_();
}

} // namespace korva
