/*
 * Lists the hours documents and offers the actions on them. hoursDocuments describes to the shared
 * transaction browse which form, approval, posting and voiding belong to hours, and HoursBrowse
 * adds the columns and sort orders. Taking a row looks up the state of its order, which decides
 * whether the approve button is enabled. A void is first checked by notApproved and then carried
 * out and logged by voidHours.
 */
#include "common/codes.h"
#include "common/number_change.h"
#include "common/transaction_browse.h"
#include "hours_approval.h"
#include "korva/entry.h"
#include "korva/hours.h"
#include "platform/beldu/beldu.h"

namespace korva {
namespace {

// Only the value 1 blocks the void; an empty verdict means that there is no objection.
Verdict notApproved(const Document& document) {
    if (document.Approved == 1)
        return Message{"Cannot void approved transaction", "Error", MessageIcon::Stop};
    return {};
}

// The audit line follows the call, so a call that throws leaves no "void" in the trail.
void voidHours(const Document& document) {
    document.ctx.sql.call("MF_HAVoid", document.SiteID, document.Sys);
    writeAuditLine(document, kHoursTrail, "void");
}

BrowseKind hoursDocuments(Context& ctx) {
    auto& HAH = ctx.HAH;
    // The posting kind "HA" is the text that MF_POST compares to load HAH and call MF_HAPosting,
    // so both places must keep the same spelling.
    return {.name = "THoursAccounting",
            .caption = "Hours Accounting",
            .rights = rights::THoursAccounting,
            .document = Document::hours(ctx),
            .form = FHoursAccounting,
            .changeNumber = ChangeHATrNo,
            .approval = hoursApproval(ApprovalWay::Browse),
            .reports = {.firstId = 8001101,
                        .title = "Hours Accounting",
                        .bound = {HAH.SiteID, HAH.Sys, HAH.EntityID, HAH.XRPeriod, HAH.Void_, HAH.Printed}},
            .posting = {{.kind = "HA", .unpostCaption = "Unposting MF Product Receipt", .dialog = MF_POST}},
            .voiding = {.checks = {notApproved}, .calls = voidHours, .quotedIn = "trnoHrAC"}};
}

class HoursBrowse : public TransactionBrowse {
public:
    explicit HoursBrowse(Context& ctx) : TransactionBrowse(ctx, hoursDocuments(ctx)) {
        approveButton.enabledWhen([this] { return orderOpen_; });
        // The posted mark that posting writes is sorted by its copy in a table of its own.
        showDocuments(from(HAH).extend(HAF, Sql("HAF.SiteID = HAH.SiteID and HAF.Sys = HAH.Sys")),
                      {{"V", HAH.Void_, 20, Icon::Void},
                       {"Pr", HAH.Printed, 20, Icon::Printer},
                       ListColumn("P", HAH.Posted, 10, Icon::Tick).sortedBy(HAF.Posted),
                       {"A", HAH.Approved, 10, Icon::Tick},
                       {"Entity", HAH.EntityID, 24},
                       {"Period", HAH.PeriodID, 27},
                       {"Date", HAH.TrDate, 45},
                       {"No", HAH.TrNo, 60},
                       {"Manual Ref.", HAH.TrManualRef, 65},
                       {"Other Ref.", HAH.TrManualRef2, 65},
                       {"Order No", HAH.OrderNo, 60},
                       {"Labor", HAH.Labor, 40},
                       {"Shift", HAH.Shift, 40}},
                      {{"EntityID", HAH.EntityID},
                       {"Date", HAH.TrDate},
                       {"No", HAH.TrNo},
                       {"Manual Ref", HAH.TrManualRef},
                       {"Void", HAH.Void_},
                       {"Printed", HAH.Printed}});
    }

private:
    // The globals are set before the base class starts, so that they are in force while it does.
    // MFTrType is also the type that the hours form proposes for a new document, "0" being the
    // fallback of the setting.
    bool Init() override {
        GLO.TransCode = MfTransCode::Hours;
        Glo.MFTrType = GETCONFIG(ctx, "MF_TrType", "0");
        return TransactionBrowse::Init();
    }

    // The order's status is read once for each row taken, and the button's condition then only
    // looks at the stored answer.
    void takeRow() override { orderOpen_ = hoursOrderOpen(ctx); }

    // False until a row is taken, so the approve button starts out disabled.
    bool orderOpen_ = false;
};

} // namespace

void THoursAccounting() {
    runWindow<HoursBrowse>();
}

void ChangeHATrNo() {
    runNumberChange(
        [](Context& ctx) { return NumberChange{.name = "ChangeHATrNo", .header = ctx.HAH, .number = ctx.HAH.TrNo}; });
}

} // namespace korva
