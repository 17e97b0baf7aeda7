/*
 * Lists the inspections of finished goods and tells the window how they are approved, printed,
 * posted and voided. Those rules travel as one BrowseKind value, built from the context before the
 * base class is constructed; the constructor then only adds the list and its columns. Documents
 * open in FINSPECTIONRECEIVE, which uses the same kind name.
 */
#include "korva/inspection.h"

#include "common/inventory_browse.h"
#include "inspection_kind.h"
#include "korva/entry.h"

namespace korva {
namespace {

void voidInspection(const Document& inspection) {
    Context& ctx = inspection.ctx;
    ctx.sql.call("IN_Void", inspection.SiteID, inspection.Sys, ctx.GLO.CurrentLogin);
}

BrowseKind inspections(Context& ctx) {
    auto& INT4 = ctx.INT4;
    return {.name = "TInspectionReceive",
            .caption = "Inspection Receive FG/Product",
            .rights = rights::TInspectionReceive,
            .document = Document::inventory(ctx, kInspectionKind),
            .form = FINSPECTIONRECEIVE,
            .changeNumber = CHANGETRANSACTIONNO,
            // A line without a quantity is no fault here: it says that the goods passed.
            .approval = {.checks = {refusedByRules(ApprovalWay::Browse), approversTurn}},
            .reports = {8000901,
                        "Inspection Receive FG/Product",
                        {INT4.SiteID, INT4.Sys, INT4.EntityID, INT4.Mf, INT4.Printed, INT4.Void_}},
            .posting = {{.kind = "IN", .unpostCaption = "Unposting MF Inspection Receive", .dialog = MF_POST}},
            .voiding = {.calls = voidInspection}};
}

class InspectionBrowse : public InventoryBrowse {
public:
    explicit InspectionBrowse(Context& ctx) : InventoryBrowse(ctx, inspections(ctx)) {
        // The pair TransCode 6 and Mf 3 is also what leftToInspect sums over, so the two
        // conditions have to stay alike. Void inspections stay in this list, but that sum leaves
        // them out.
        showInventory(3, from(INT4).where("INT4.TransCode = 6 and INT4.Mf = 3"), {{"No", INT4.TrNo, 60}},
                      {{"EntityID", INT4.EntityID},
                       {"Date", INT4.TrDate},
                       {"No", INT4.TrNo},
                       {"Manual Ref", INT4.TrManualRef},
                       {"Void", INT4.Void_},
                       {"Printed", INT4.Printed}});
    }
};

} // namespace

void TINSPECTIONRECEIVE() {
    runWindow<InspectionBrowse>();
}

} // namespace korva
