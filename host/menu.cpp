#include "menu.h"

#include "korva/approval.h"
#include "korva/hours.h"
#include "korva/inspection.h"
#include "korva/issue.h"
#include "korva/labels.h"
#include "korva/machine.h"
#include "korva/posting.h"
#include "korva/receipt.h"

namespace korva::host {

std::vector<Menu> menus() {
    return {
        {"&Documents",
         {
             {"Material &Issue", "Materials issued to production orders", TMATERIALISSUE, "TMaterialIssue"},
             {"&Machine Usage", "What each machine made in a shift", TMACHINEUSED, "TMachineUsed"},
             {"Roll &Labels", "Labels for the rolls that were made", TPRINTLABEL, "TPrintLabel"},
             {"Product &Receipt", "Finished goods from the last operation", TPRODUCTRECEIPT, "TProductReceipt"},
             {"Receipt I&nspection", "Goods rejected on inspection", TINSPECTIONRECEIVE, "TInspectionReceive"},
             {"&Hours Accounting", "Time spent on orders and activities", THoursAccounting, "THoursAccounting"},
         }},
        {"&Approval and Posting",
         {
             {"Pending &Approval", "Documents that wait for you", TPendingApproval, "TINApproval"},
             {"Batch &Posting", "Approved documents into the ledger", MF_BatchPost, "MF_BatchPost"},
             {"Batch &Unposting", "Posted documents back out of it", MF_BatchUnpost, "MF_BatchUnpost"},
         }},
        {"&Month End",
         {
             {"&Close Orders", "Production orders that are finished", PClosePO, "PClosePO"},
             {"&Reopen Orders", "Orders that were closed too soon", PReopenPO, "PReopenPO"},
             {"Order &Actual Cost", "Recalculate it up to a cut-off", RecalculateOrderCostAct,
              "RecalculateOrderCostAct"},
             {"Calculate &Variance", "Share it between stock and goods sold", CalcVarianceAllocation,
              "CalcVarianceAllocation"},
             {"Variance A&llocation", "Review and post the period's allocation", TOrderVarAllocationPrePost,
              "Variance Allocation"},
         }},
    };
}

} // namespace korva::host
