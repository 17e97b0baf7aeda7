/*
 * Builds the table from which MainWindow makes its menu bar and its tiles. An entry joins the
 * words on screen to a procedure of the library and to the rights key that opens it, and the order
 * here is the order on screen. Each call returns a new table, so the addresses of its entries hold
 * only while that table is kept.
 */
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
             {"Material &Issue", "Materials issued to production orders", TMATERIALISSUE, rights::TMaterialIssue},
             {"&Machine Usage", "What each machine made in a shift", TMACHINEUSED, rights::TMachineUsed},
             {"Roll &Labels", "Labels for the rolls that were made", TPRINTLABEL, rights::TPrintLabel},
             {"Product &Receipt", "Finished goods from the last operation", TPRODUCTRECEIPT, rights::TProductReceipt},
             {"Receipt I&nspection", "Goods rejected on inspection", TINSPECTIONRECEIVE, rights::TInspectionReceive},
             {"&Hours Accounting", "Time spent on orders and activities", THoursAccounting, rights::THoursAccounting},
         }},
        {"&Approval and Posting",
         {
             {"Pending &Approval", "Documents that wait for you", TPendingApproval, rights::TINApproval},
             {"Batch &Posting", "Approved documents into the ledger", MF_BatchPost, rights::MF_BatchPost},
             {"Batch &Unposting", "Posted documents back out of it", MF_BatchUnpost, rights::MF_BatchUnpost},
         }},
        {"&Month End",
         {
             {"&Close Orders", "Production orders that are finished", PClosePO, rights::PClosePO},
             {"&Reopen Orders", "Orders that were closed too soon", PReopenPO, rights::PReopenPO},
             {"Order &Actual Cost", "Recalculate it up to a cut-off", RecalculateOrderCostAct,
              rights::RecalculateOrderCostAct},
             {"Calculate &Variance", "Share it between stock and goods sold", CalcVarianceAllocation,
              rights::CalcVarianceAllocation},
             {"Variance A&llocation", "Review and post the period's allocation", TOrderVarAllocationPrePost,
              rights::VarianceAllocation},
         }},
    };
}

} // namespace korva::host
