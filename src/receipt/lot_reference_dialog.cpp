/*
 * Changes the manual reference, remarks and expiry date of a receipt's lot. Init loads the lot
 * into INTL, the fields edit that buffer directly, and OK passes its contents to a database
 * procedure instead of updating the record. Closing reverts the buffer.
 */
#include "korva/receipt.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/window_manager.h"

namespace korva {
namespace {

/// An approved receipt is frozen, so its lot is changed through the database's own routine.
class LotReferenceDialog : public WindowManager {
public:
    explicit LotReferenceDialog(Context& ctx)
        : WindowManager(ctx, "ChangeLotRefRemarks", "Change Lot : Remarks & Ref") {
        layout(form(output("LOC:LOTID", INTL.LotID).bold().prompt("Lot ID:"),
                    entry("LOC:MANUALREF", INTL.ManualRef).prompt("Manual Ref:"),
                    memo(INTL.Remarks).named("LOC:REMARKS").prompt("Remarks:"), expiry_.prompt("Expired Date:")),
               row(stretch(), okButton("OKBUTTON").onAccepted([this] { change(); }), cancelButton("CANCELBUTTON")));
    }

private:
    bool Init() override {
        const Sql ofReceipt("SiteID = ? and Sys = ?", INT4.SiteID, INT4.Sys);
        // The fetch below names no lot, so it is unambiguous only when the receipt has exactly one
        // lot row.
        if (sql.integer("select count(*) from DBA.INTransLot where ?", ofReceipt) != 1) {
            tell({"Cannot change Manual Ref and Remarks of Lot ID because there are more than one Lot ID in this "
                  "transaction.",
                  "Warning", MessageIcon::Exclamation});
            return false;
        }
        INTL.TryFetchWhere(ofReceipt);
        // The date is mandatory only when IN_ExpDateLot is 1.
        expiry_.required(GETCONFIG(ctx, "IN_ExpDateLot", 0) == 1);
        return true;
    }

    // Without this, typed values would stay in the shared buffer after the dialog closes.
    void Kill() override { INTL.Revert(); }

    void change() {
        // If a field is not accepted, the dialog stays open and nothing is sent.
        if (!acceptAll())
            return;
        attempt(ctx, [this] {
            sql.call("MF_ChangeLotRef", INTL.SiteID, INTL.Sys, INTL.LineNo, INTL.LotID, INTL.ManualRef, INTL.Remarks,
                     INTL.Expired);
        });
        close();
    }

    Control& expiry_ = entry("LOC:EXPIREDDATE", INTL.Expired);
};

} // namespace

void CHANGELOTREFREMARKS() {
    runWindow<LotReferenceDialog>();
}

} // namespace korva
