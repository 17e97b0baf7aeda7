/*
 * Shows the list of machine usages and lets the user void, delete, approve, print and renumber
 * them. usageKind gives the general transaction browse its checks and calls, and UsageBrowse adds
 * the columns and the lock on closed periods. A separate window changes a document's number
 * through a database procedure.
 */
#include "common/codes.h"
#include "common/number_change.h"
#include "common/transaction_browse.h"
#include "korva/machine.h"
#include "platform/beldu/beldu.h"
#include "removal.h"
#include "usage_approval.h"

namespace korva {
namespace machine {
namespace {

// Approval is tested first, so an approved document gets that message even when a later operation
// has been reported as well.
Verdict voidable(const Document& document) {
    if (document.Approved == 1)
        return Message{"Cannot void approved transaction", "Error", MessageIcon::Question};
    if (laterOperationReported(document))
        return warning("Cannot void transaction.|Machine usage for next operation has been create.");
    return {};
}

/// The database voids the receipts and issues that were made from it as well.
void voidUsage(const Document& document) {
    Context& ctx = document.ctx;
    const int answer = ctx.sql.call("MF_MCHVoid", document.SiteID, document.Sys, ctx.GLO.CurrentLogin).integer();
    // Only the answers 1 and 2 leave a line in the audit trail; after any other answer nothing is
    // written.
    if (answer == 1 || answer == 2)
        writeAuditLine(document, kAuditTrail, "void");
}

// One closed order among the lines is enough to stop the deletion. The order's transaction code
// and void mark play no part here, unlike in the check before a withdrawal.
Verdict ordersRunning(const Document& document) {
    if (document.ctx.sql.exists(
            "select from MF_OrderHdr where TrNo in (select OrderNo from MF_MCHTransDtl where ?) and Status >= ?",
            document.key(), OrderStatus::Closed))
        return Message{"It cannot be deleted ||There are detail(s) that use closed Production Order", "Warning",
                       MessageIcon::Question};
    return {};
}

// The document's key covers the receipts of all its lines; the form asks the same question with
// the key of a single line.
Verdict uninspected(const Document& document) {
    return receiptsUninspected(document.ctx, document.key());
}

BrowseKind usageKind(Context& ctx) {
    auto& MCH = ctx.MCH;
    return {.name = "TMachineUsed",
            .caption = "Machine Usage",
            .rights = rights::TMachineUsed,
            .document = Document::machineUsage(ctx),
            .form = FMACHINEUSED,
            .changeNumber = CHANGEMCHNO,
            .approval = browseApproval(),
            .reports = {.firstId = 8001001,
                        .title = "Machine Usage",
                        .bound = {MCH.PeriodID, MCH.Sys, MCH.SiteID, MCH.TransCode, MCH.Printed, MCH.Void_}},
            .voiding = {.checks = {voidable}, .questionIcon = MessageIcon::Exclamation, .calls = voidUsage},
            .deleteChecks = {ordersRunning, failingUnder("", uninspected)}};
}

// Its only state of its own is whether the current row's period is closed, which takeRow sets and
// three buttons read.
class UsageBrowse : public TransactionBrowse {
public:
    explicit UsageBrowse(Context& ctx) : TransactionBrowse(ctx, usageKind(ctx)) {
        // The condition reads the member each time it is asked, so the buttons follow the row that
        // takeRow saw last.
        for (Control* action : {&approveButton, &voidButton, &changeNumberButton})
            action->enabledWhen([this] { return !ownPeriodClosed_; });

        // The shift's description comes from the joined MFT, but its column is sorted by ShiftName
        // of the header itself.
        showDocuments(from(MCH).join(MFT, "MFT.TimeID = MCH.Shift"),
                      {{"V", MCH.Void_, 20, Icon::Void},
                       {"Pr", MCH.Printed, 20, Icon::Printer},
                       {"A", MCH.Approved, 10, Icon::Tick},
                       {"Entity", MCH.EntityID, 24},
                       {"Period", MCH.PeriodID, 27},
                       {"Date", MCH.TrDate, 45},
                       {"No", MCH.TrNo, 60},
                       {"Type", MCH.TrType, 25},
                       {"Manual Ref.", MCH.TrManualRef, 65},
                       {"Other Ref.", MCH.TrManualRef2, 65},
                       {"Machine ID", MCH.McID, 47},
                       ListColumn("Shift", MFT.Description, 60).sortedBy(MCH.ShiftName)},
                      {{"EntityID", MCH.EntityID},
                       {"Date", MCH.TrDate},
                       {"No", MCH.TrNo},
                       {"Type", MCH.TrType},
                       {"Manual Ref.", MCH.TrManualRef},
                       {"Machine ID", MCH.McID},
                       {"Void", MCH.Void_},
                       {"Printed", MCH.Printed}});
    }

private:
    bool Init() override {
        // The form presets the type of a new usage from this global, so it is set before the list
        // can open the form.
        Glo.MFTrType = GETCONFIG(ctx, "MF_TrType", "0");
        // With the option at 0 the shift column disappears, as its width becomes 0, and the void
        // column shrinks from 20 to 10.
        if (GETCONFIG(ctx, "MorvinOption", 1) == 0) {
            list.SetColumnWidth(MCH.Void_, 10);
            list.SetColumnWidth(MFT.Description, 0);
        }
        return TransactionBrowse::Init();
    }

    // The period is looked up for the row itself, since the list can hold documents of different
    // periods.
    void takeRow() override { ownPeriodClosed_ = periodOf(ctx, MCH.PeriodID).closedForEntry(); }

    bool ownPeriodClosed_ = false;
};

} // namespace
} // namespace machine

void TMACHINEUSED() {
    runWindow<machine::UsageBrowse>();
}

void CHANGEMCHNO() {
    // The renumbering goes through MF_MCHChangeTrno and not through a plain update of TrNo,
    // because documentsPosted finds the receipts by that number and would miss them if they kept
    // the old one.
    runNumberChange([](Context& ctx) {
        // The receipts, issues and hours made from the document carry its number as their reference.
        const auto renumber = [&ctx](const std::string& number) {
            ctx.sql.call("MF_MCHChangeTrno", ctx.MCH.SiteID, ctx.MCH.Sys, number);
        };
        return NumberChange{.name = "ChangeMchNo",
                            .header = ctx.MCH,
                            .number = ctx.MCH.TrNo,
                            .renumber = renumber,
                            .closesAfterRefusal = true};
    });
}

} // namespace korva
