/*
 * Opens the list of shop-floor material issues. The settings built first are handed to the shared
 * inventory browse together with the issue form, the browse's own approval path, reports,
 * unposting and voiding; the window class then adds the row filter, the search orders and the
 * columns.
 */
#include "korva/issue.h"

#include "common/inventory_browse.h"
#include "issue_approval.h"
#include "korva/entry.h"

namespace korva {
namespace {

BrowseKind issues(Context& ctx) {
    auto& INT4 = ctx.INT4;
    // Mode 0 opens the form as an ordinary one; its mode 1 is the void view.
    return {.name = "TMaterialIssue",
            .caption = "Issue Material",
            .rights = rights::TMaterialIssue,
            .document = issueDocument(ctx),
            .form = [] { FMATERIALISSUE(0); },
            .changeNumber = CHANGETRANSACTIONNO,
            .approval = issueApprovalInBrowse(),
            .reports = {8000701,
                        "Issue Material",
                        {INT4.SiteID, INT4.Sys, INT4.EntityID, INT4.Mf, INT4.Pos_, INT4.TransCode, INT4.RO_,
                         INT4.Printed, INT4.Void_}},
            .posting = {{.kind = "IN", .unpostCaption = "Unposting MF Material Issue", .dialog = MF_POST}},
            .voiding = {.calls = voidForOrder, .quotedIn = "TrnoIssue"}};
}

class IssueBrowse : public InventoryBrowse {
public:
    // The form gives an issue booked as a receipt of product the receipt's TransCode and Pos_ = 1.
    // The second half of the filter therefore lists a row with TransCode 5 and Pos_ 1, while one
    // with TransCode 5 and Pos_ 0 stays out.
    explicit IssueBrowse(Context& ctx) : InventoryBrowse(ctx, issues(ctx)) {
        // The marks stand in the text, where the planner can match them with the indexes on just these rows.
        showInventory(1,
                      from(INT4).where("INT4.Mf = 1 and (INT4.TransCode = 6 or INT4.TransCode = 5 and INT4.Pos_ = 1)"),
                      {{"Type", INT4.TrType, 25}, {"No", INT4.TrNo, 60}, {"Order No", INT4.OrderNo, 60}},
                      {{"EntityID", INT4.EntityID},
                       {"Date", INT4.TrDate},
                       {"No", INT4.TrNo},
                       {"Manual Ref", INT4.TrManualRef},
                       {"Other Ref.", INT4.TrManualRef2},
                       {"Void", INT4.Void_},
                       {"Printed", INT4.Printed}});
    }
};

} // namespace

void TMATERIALISSUE() {
    runWindow<IssueBrowse>();
}

} // namespace korva
