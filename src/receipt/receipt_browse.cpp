/*
 * Lists the finished-goods receipts of production and offers approval, posting, voiding and a
 * change of lot reference on them. The receipts function describes the document kind to the shared
 * InventoryBrowse, which gets it at construction, and ReceiptBrowse adds the columns and one
 * button of its own. Whenever a row is taken, takeRow works out whether that button may be used,
 * and the button reads the stored answer.
 */
#include "korva/receipt.h"

#include "common/inventory_browse.h"
#include "korva/entry.h"
#include "receipt_kind.h"

namespace korva {
namespace {

/// MfRet of a receipt whose lot may still be given another reference after approval.
constexpr int kLotStaysEditable = 9;

/// A receipt that no machine usage accounts for is held back in the same way.
Verdict machineUsageApproved(const Document& receipt) {
    // The usage is reached through its detail rows, which quote the receipt's number in TrNoRcp.
    // The check is attached to posting, so it does not hold up the approval of the receipt itself.
    if (receipt.ctx.sql.integer("select h.Approved from MF_MCHTransDtl d join MF_MCHTransHdr h using (SiteID, Sys) "
                                "where d.TrNoRcp = ? limit 1",
                                receipt.TrNo) != 1)
        return Message{"Machine Usage must be approved first.", "Warning", MessageIcon::Exclamation};
    return {};
}

// Approval and posting carry separate check lists. Voiding names TrNoRcp, the same column through
// which machineUsageApproved finds the usage of a receipt.
BrowseKind receipts(Context& ctx) {
    auto& INT4 = ctx.INT4;
    return {.name = "TProductReceipt",
            .caption = "Receive FG/Product",
            .rights = rights::TProductReceipt,
            .document = Document::inventory(ctx, kReceiptKind),
            .form = [] { FPRODUCTRECEIPT(0); },
            .changeNumber = CHANGETRANSACTIONNO,
            .approval = {.checks = {refusedByRules(ApprovalWay::Browse), approversTurn}},
            .reports = {8000801,
                        "Product Receipt FG/Product",
                        {INT4.SiteID, INT4.Sys, INT4.EntityID, INT4.Mf, INT4.MfRet, INT4.Printed, INT4.Void_}},
            .posting = {{.kind = "IN",
                         .unpostCaption = "Unposting MF Product Receipt",
                         .checks = {machineUsageApproved},
                         .dialog = MF_POST}},
            .voiding = {.calls = voidForOrder, .quotedIn = "TrNoRcp"}};
}

class ReceiptBrowse : public InventoryBrowse {
public:
    explicit ReceiptBrowse(Context& ctx) : InventoryBrowse(ctx, receipts(ctx)) {
        // Receipts are made by machine usage.
        update.insert.disable();
        // The right decides whether the button is seen, the current row whether it can be pressed.
        // Testing found as well keeps an answer left over from an earlier row from enabling it
        // when there is no row.
        ownButtons.contain({&button("LOTREFREMARKS", "&Lot Ref && Remarks")
                                 .shownWhen(rights.granted("LotRefRemarks"))
                                 .enabledWhen([this] { return found && lotEditable_; })
                                 .onAccepted([this] { act([this] { changeLot(); }); })});
        // The lot shown comes from the joined lot rows, but that column sorts by the header's
        // FirstLotID.
        showInventory(2,
                      from(INT4)
                          .joinMany(INTL, "INTL.SiteID = INT4.SiteID and INTL.Sys = INT4.Sys")
                          .where("INT4.TransCode = 5 and INT4.Mf = 1 and INT4.Pos_ = 0"),
                      {{"Type", INT4.TrType, 25},
                       {"No", INT4.TrNo, 60},
                       ListColumn("Lot Number", INTL.LotID, 60).sortedBy(INT4.FirstLotID),
                       {"Order No", INT4.OrderNo, 60}},
                      {{"EntityID", INT4.EntityID},
                       {"Date", INT4.TrDate},
                       {"No", INT4.TrNo},
                       {"Lot Number", INTL.LotID},
                       {"Manual Ref", INT4.TrManualRef},
                       {"Other Ref.", INT4.TrManualRef2},
                       {"Void", INT4.Void_},
                       {"Printed", INT4.Printed}});
    }

private:
    // The receipt must be approved, not yet posted, marked kLotStaysEditable and have exactly one
    // lot; with two lots the button stays off. The header fields are tested first, so the lots are
    // counted only for a receipt that passes them.
    void takeRow() override {
        lotEditable_ = INT4.Approved == 1 && INT4.Posted == 0 && INT4.MfRet == kLotStaysEditable &&
                       sql.integer("select count(*) from INTransLot where ?", document.key()) == 1;
    }

    void changeLot() { ctx.call(Request::None, CHANGELOTREFREMARKS); }

    // Stays false until a first row has been taken.
    bool lotEditable_ = false;
};

} // namespace

void TPRODUCTRECEIPT() {
    runWindow<ReceiptBrowse>();
}

} // namespace korva
