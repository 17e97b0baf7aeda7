/*
 * Builds the table that tells a test how to call the exported procedures, and the fixture that
 * puts the needed documents into the plant. An entry couples a call with a subject, a function
 * that fetches records into the context's buffers and says whether it found them. Opener::open
 * runs the subject first and the call second, because several calls read keys from those buffers.
 * Some subjects succeed only because the AllWindows constructor has added a usage or a remark, so
 * a change to one calls for a look at the other.
 */
#include "openers.h"

#include "korva/approval.h"
#include "korva/entry.h"
#include "korva/hours.h"
#include "korva/inspection.h"
#include "korva/issue.h"
#include "korva/labels.h"
#include "korva/machine.h"
#include "korva/posting.h"
#include "korva/receipt.h"
#include "platform/grendo/grendo.h"
#include "platform/taspo/taspo.h"
#include "platform/vardolinek/inventory_extra_fields.h"
#include "platform/vardolinek/lot_form.h"
#include "platform/vardolinek/vardolinek.h"

#include <filesystem>
#include <unistd.h>
#include <utility>

namespace korva::test {
namespace {

// The calls in the table take no arguments, so this is how they reach the buffers. It has to be
// evaluated inside the lambda, when the window is opened: while the table is being built no
// subject has fetched anything yet.
Context& here() {
    return Context::current();
}

/// An inventory document with its first line, and that line's first lot if it has any.
Opener::Subject inventory(std::string type, std::string order, int approved = 0) {
    // Captured by value, since the returned function outlives the parameters; references to them
    // would dangle.
    return [=](Context& ctx) {
        // The header comes first because the line is looked up by the Sys that it leaves in INT4.
        // Voided documents are passed over, and a header without a line counts as nothing found.
        if (!ctx.INT4.TryFetchWhere("TrType = ? and coalesce(OrderNo, '') = ? and Approved = ? and Void_ = 0", type,
                                    order, approved) ||
            !ctx.INT2.TryFetchWhere("Sys = ?", ctx.INT4.Sys))
            return false;
        // The result is ignored on purpose: a line without lots is still a good subject. Whoever
        // needs the lot checks for it afterwards, as issuedLot does.
        ctx.INTL.TryFetchWhere("Sys = ? and LineNo = ?", ctx.INT2.Sys, ctx.INT2.LineNo);
        ctx.Glo.OrderNo = order;
        ctx.Glo.OperNo = ctx.INT2.OrderLineNo;
        return true;
    };
}

// These are set up at program start, and openers() copies them into its table on its first call.
// That call must therefore not come from a static initialiser in another file, where they might
// not exist yet.
const Opener::Subject issue = inventory("IM", "PO-MIX");
const Opener::Subject receipt = inventory("FG", "PO-SACKS");
// The 1 asks for an approved receipt, where the others here take the default of 0 and find
// unapproved documents.
const Opener::Subject lotReceipt = inventory("FG", "PO-LOTS", 1);
const Opener::Subject inspection = inventory("QI", "");

// A true result from issue does not promise a lot, so INTL is checked as well, and only after
// issue has tried to fetch it.
bool issuedLot(Context& ctx) {
    return issue(ctx) && ctx.INTL.Stored();
}

bool issueOnReceipt(Context& ctx) {
    if (!issue(ctx))
        return false;
    // Set after the fetch, which would otherwise overwrite it. It changes the buffer alone; the
    // stored issue keeps its own invoice number. The min picks one receipt when the order has
    // several.
    ctx.INT4.InvoiceNo = ctx.sql.text("select min(TrNoRcp) from MF_MCHTransDtl where OrderNo = 'PO-SACKS'");
    return true;
}

bool hours(Context& ctx) {
    ctx.Glo.OrderNo = "PO-SACKS";
    return ctx.HAH.TryFetchWhere("OrderNo = ? and Approved = 0 and Void_ = 0", ctx.Glo.OrderNo) &&
           ctx.HAD.TryFetchWhere("Sys = ?", ctx.HAH.Sys);
}

// Follows a chain of keys: the usage gives its line, and the line's OrderNo gives the order in
// MFOH2. The last step matters to the calls that pass here().MFOH2.Sys, such as the one for
// SELECTMCHOPERNO.
bool usage(Context& ctx) {
    ctx.Glo.WCID = "5";
    return ctx.MCH.TryFetchWhere("McID = 'BAG2' and Approved = 0 and Void_ = 0") &&
           ctx.MCD.TryFetchWhere("Sys = ?", ctx.MCH.Sys) && ctx.MFOH2.TryFetchWhere("TrNo = ?", ctx.MCD.OrderNo);
}

// Finds a line thanks to the usage for PO-ROLLS that the AllWindows constructor books.
bool slitting(Context& ctx) {
    return ctx.MCD.TryFetchWhere("OrderNo = 'PO-ROLLS'");
}

bool label(Context& ctx) {
    ctx.Glo.Process = 4;
    return ctx.MFLB.TryFetchWhere("NoRollJadi = 'REQ-ROLLS1P1'");
}

bool allocation(Context& ctx) {
    return ctx.MF_OVAP.TryFetchWhere("PeriodID = 2");
}

bool remarkOf(Context& ctx, const char* app, int sys, int line) {
    ctx.GLO.App = app;
    ctx.GLO.SiteID = "MAIN";
    ctx.GLO.Sys = sys;
    ctx.GLO.LineNo = line;
    return line == 0 ? ctx.QZAR.TryFetchWhere("App = ? and Sys = ?", app, sys)
                     : ctx.QZAD.TryFetchWhere("App = ? and Sys = ? and LineNo = ?", app, sys, line);
}

// The && also sets the order: INT4.Sys is read for the second call only once issue has fetched the
// header.
bool issueRemark(Context& ctx) {
    return issue(ctx) && remarkOf(ctx, "IN", ctx.INT4.Sys, 0);
}

bool issueLineRemark(Context& ctx) {
    return issue(ctx) && remarkOf(ctx, "IN", ctx.INT2.Sys, ctx.INT2.LineNo);
}

// Remarks on usages are kept apart from those on inventory by "MA" in place of "IN", so equal Sys
// numbers do not collide.
bool usageLineRemark(Context& ctx) {
    return usage(ctx) && remarkOf(ctx, "MA", ctx.MCD.Sys, ctx.MCD.LineNo);
}

// For windows that edit one record. The subject has no default here, as a form needs a record in
// the buffers even to be viewed.
Opener form(std::string procedure, std::function<void()> call, Opener::Subject subject) {
    return {
        std::move(procedure), std::move(call), std::move(subject), {Request::Insert, Request::Change, Request::View}};
}

// For lists to pick from. Many need no record, so the subject may be left out; it is then an empty
// function, which Opener::open skips.
Opener lookup(std::string procedure, std::function<void()> call, Opener::Subject subject = {}) {
    return {std::move(procedure), std::move(call), std::move(subject), {Request::Select}};
}

} // namespace

// On false nothing has been opened, though the subject may already have changed some buffers. The
// request is passed on without a look at the requests member, so picking one of those is up to the
// caller.
bool Opener::open(ScriptedUser& user, Request request) const {
    if (subject && !subject(user.context()))
        return false;
    user.open(call, request);
    return true;
}

// Built once and never changed, so references to entries stay valid. Order and length matter: the
// monkeys compute an index from their seed, and adding or moving an entry makes an old seed replay
// other visits. A search by procedure finds the first match, which counts for FPRINTLABEL, listed
// twice.
const std::vector<Opener>& openers() {
    static const std::vector<Opener> all{
        {"TMATERIALISSUE", TMATERIALISSUE},
        form(
            "FMATERIALISSUE", [] { FMATERIALISSUE(0); }, issue),
        form("FMATERIALISSUEDTL", FMATERIALISSUEDTL, issue),
        form("FMFADDITIONALREMARK", FMFADDITIONALREMARK, issueRemark),
        form("FMFADDITIONALREMARKDTL", FMFADDITIONALREMARKDTL, issueLineRemark),
        lookup("SELECTPRODUCTIONORDER_ISSUE", [] { SELECTPRODUCTIONORDER_ISSUE(99, "1"); }),
        lookup("SELECTRECEIPTFG_ISSUE", [] { SELECTRECEIPTFG_ISSUE(1, "1"); }),
        lookup(
            "CHOOSEOPERATIONNO", [] { CHOOSEOPERATIONNO("PO-MIX"); }, issue),
        lookup("SELECTOPERATIONNO", [] { SELECTOPERATIONNO("PO-MIX"); }),
        lookup("SELECTOPERATIONNO_FG", SELECTOPERATIONNO_FG, issueOnReceipt),
        lookup(
            "CHOSEISSUEITEM", [] { CHOSEISSUEITEM(1, 0, 0); }, issue),
        lookup("SELECTITEMISSUE", SELECTITEMISSUE, issue),
        lookup("SELECTITEMISSUE_FG", SELECTITEMISSUE_FG, issue),
        lookup("SELECTITEMISSUERECEIPT", SELECTITEMISSUERECEIPT),
        lookup(
            "SELECTITEMPRODUCTION2", [] { SELECTITEMPRODUCTION2(0, 1); }, issue),

        {"TPRODUCTRECEIPT", TPRODUCTRECEIPT},
        form(
            "FPRODUCTRECEIPT", [] { FPRODUCTRECEIPT(0); }, receipt),
        form("FPRODUCTRECEIPTDTL", FPRODUCTRECEIPTDTL, receipt),
        {"CHANGELOTREFREMARKS", CHANGELOTREFREMARKS, lotReceipt},
        lookup("SELECTOPERNORCP", SELECTOPERNORCP, receipt),
        lookup("SELECTMACHINEPRODUCTION", SELECTMACHINEPRODUCTION, receipt),
        lookup("SELECTLOTIDREC", SELECTLOTIDREC, lotReceipt),
        lookup("SELECTMFLOCATION_TRF", [] { SELECTMFLOCATION_TRF(1); }),

        {"TINSPECTIONRECEIVE", TINSPECTIONRECEIVE},
        form("FINSPECTIONRECEIVE", FINSPECTIONRECEIVE, inspection),
        form("FINSPECTIONRECEIVEDTL", FINSPECTIONRECEIVEDTL, inspection),
        lookup("SELECTORDERTOINSPECTION", [] { SELECTORDERTOINSPECTION("5"); }),
        lookup("SELECTPOREJECT", SELECTPOREJECT, inspection),

        {"TMACHINEUSED", TMACHINEUSED},
        form("FMACHINEUSED", FMACHINEUSED, usage),
        form("FMACHINEUSEDDTL", FMACHINEUSEDDTL, usage),
        form(
            "FMFADDITIONALREMARKDTL2", [] { FMFADDITIONALREMARKDTL2(0); }, usageLineRemark),
        {"CHANGEMCHNO", CHANGEMCHNO, usage},
        lookup("SELECTMACHINEUSED", SELECTMACHINEUSED, usage),
        lookup("SELECTCCACTIVITY", SELECTCCACTIVITY),
        lookup(
            "SELECTMCHORDER", [] { SELECTMCHORDER(0, "5", 0, 1); }, usage),
        lookup(
            "SELECTMCHOPERNO", [] { SELECTMCHOPERNO(0, "5", 0, "MAIN", here().MFOH2.Sys); }, usage),
        lookup(
            "SELECTMCHMACHINEPROD", [] { SELECTMCHMACHINEPROD(0, "5", 0, "MAIN", here().MFOH2.Sys); }, usage),
        lookup("TQZDETAILMF1", TQZDETAILMF1),
        lookup("TQZDETAILMF2", TQZDETAILMF2),
        lookup("TQZDETAILMF3", TQZDETAILMF3),
        lookup("TQZDETAILMF4", TQZDETAILMF4),

        {"TPRINTLABEL", TPRINTLABEL},
        {"TPRINTLABEL2", [] { TPRINTLABEL2("MAIN", here().MFLB.Sys, 1); }, label},
        {"FPRINTLABEL", [] { FPRINTLABEL(1, "PO-ROLLS", "MAIN", here().MCD.Sys, here().MCD.LineNo, ""); }, slitting},
        {"FPRINTLABEL", [] { FPRINTLABEL(2, "", "", 0, 0, "REQ-ROLLS1P1"); }, label, {Request::Change}},
        lookup(
            "SELECTNOROLLJADI", [] { SELECTNOROLLJADI("PO-ROLLS", 10); }, label),

        {"THoursAccounting", THoursAccounting},
        form("FHoursAccounting", FHoursAccounting, hours),
        form("FHoursAccountingDtl", FHoursAccountingDtl, hours),
        {"ChangeHATrNo", ChangeHATrNo, hours},

        {"TPendingApproval", TPendingApproval},
        {"MF_POST", [] { MF_POST("MAIN", here().INT4.Sys, "IN"); }, lotReceipt},
        {"CHANGETRANSACTIONNO", CHANGETRANSACTIONNO, issue},
        {"MF_BatchPost", MF_BatchPost},
        {"MF_BatchUnpost", MF_BatchUnpost},
        {"PClosePO", PClosePO},
        {"PReopenPO", PReopenPO},
        {"CalcVarianceAllocation", CalcVarianceAllocation},
        {"TOrderVarAllocationPrePost", TOrderVarAllocationPrePost},
        {"TOrderVarAllocationPrePostDtl", TOrderVarAllocationPrePostDtl, allocation},
        {"RecalculateOrderCostAct", RecalculateOrderCostAct},

        // The sibling libraries.
        lookup("SELECTMFPROJECT", SELECTMFPROJECT),
        lookup("SELECTTIME", SELECTTIME),
        lookup("SELECTCOSTCODE", SELECTCOSTCODE),
        lookup("SELECTPRODUCTIONORDER", [] { SELECTPRODUCTIONORDER(1, "1"); }),
        lookup("SELECTMFLOCATION1", SELECTMFLOCATION1),
        lookup("SELECTQZXRPERIODCOM", SELECTQZXRPERIODCOM),
        lookup("TQZHEADER1", TQZHEADER1),
        lookup("TQZHEADER2", TQZHEADER2),
        lookup("TQZHEADER3", TQZHEADER3),
        lookup("TQZHEADER4", TQZHEADER4),
        lookup("TQZDETAIL1", TQZDETAIL1),
        lookup("TQZDETAIL2", TQZDETAIL2),
        lookup("TQZDETAIL3", TQZDETAIL3),
        lookup("TQZDETAIL4", TQZDETAIL4),
        form(
            "FINTRANSLOT", [] { FINTRANSLOT(0, 0, 0, 50); }, issuedLot),
        {"FINTRANSLOT_IO",
         [] { FINTRANSLOT_IO(here().INT2.OrderNo, here().INT2.OrderLineNo, 100); },
         inspection,
         {Request::Insert}},
        {"FIN_EDITEXTRAFIELDS", [] { FIN_EDITEXTRAFIELDS("Issue Material"); }, issue, {Request::Change}},
        {"MFPREVIEWBUTTON", [] { MFPREVIEWBUTTON("8000701", "Issue", "MAIN", here().INT4.Sys); }, issue},
    };
    return all;
}

// The address of layouts_ may be handed out here because members are initialised in the order of
// their declaration, and layouts_ comes before layoutsBefore_. The exchange keeps the former
// pointer for the destructor.
AllWindows::AllWindows() : layoutsBefore_(std::exchange(servicesInForce().ini, &layouts_)) {
    // The process number keeps tests that run side by side from writing to one file.
    layouts_.Init(testing::TempDir() + "korva-layouts-" + std::to_string(getpid()));

    // Works from the inside out: a new issue for PO-MIX, a line of GLUE on it, then the Sys that
    // the remarks below refer to. Functions in pg_temp belong to one database session, so these
    // statements depend on a connection where they have been defined.
    const int issueSys =
        sql.integer("select pg_temp.SysOf(?)",
                    sql.text("select pg_temp.Line(pg_temp.Document('IM', 'PO-MIX'), 'GLUE', 2, null, null, 'G-LATE')"));
    // This gives the subject slitting its line.
    db.run("select pg_temp.Usage('SLT1', '3', 'PO-ROLLS', 10, 100, 0, 10, 30, 0)");
    db.run("insert into QZAdditionalRemarks (SiteID, Sys, App, Remarks) values ('MAIN', ?, 'IN', 'Urgent')", issueSys);
    // The where belongs to the second select alone. Its min makes one row however many usages BAG2
    // has, so a single remark is added for them.
    db.run("insert into QZAdditionalRemarksDetail (SiteID, Sys, LineNo, App, Remarks) "
           "select 'MAIN', ?, 1, 'IN', 'Stir first' union all "
           "select 'MAIN', min(Sys), 1, 'MA', 'Seal too cold' from MF_MCHTransHdr where McID = 'BAG2'",
           issueSys);
}

// The former pointer goes back before layouts_ is destroyed; otherwise the services would be left
// pointing at a dead object. Removing a file that was never written is no error.
AllWindows::~AllWindows() {
    servicesInForce().ini = layoutsBefore_;
    std::filesystem::remove(layouts_.FileName());
}

} // namespace korva::test
