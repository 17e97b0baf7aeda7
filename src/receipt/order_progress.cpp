/*
 * Answers what a production order's progress lets a receipt line claim, by reading operations and
 * machine steps and comparing quantities. progressOf gathers one step, the step before it and the
 * operation before it into a StepProgress, and whyNotFromStep, proposedQuantity and whyOverload
 * then judge that snapshot without touching the database. The checks by order and operation number
 * run their own queries instead. A refusal comes back as a Message and an empty optional means no
 * objection, so the caller decides whether to show it and whether to go on.
 */
#include "order_progress.h"

#include "common/codes.h"

#include <fmt/core.h>

namespace korva {
namespace {

Message notice(std::string text) {
    return {std::move(text), "Production Receipt", MessageIcon::Information};
}

// Joins the order's operations to themselves and takes the highest OperNo below the given one:
// among 10, 20 and 30, the key of 30 yields 20. For the first operation the subquery gives null,
// which equals no Sys2, so nothing is found.
std::optional<record::MF_OrderDtl> operationBefore(Context& ctx, int operationKey) {
    return ctx.MFOD3.FindWhere("Sys2 = (select p.Sys2 from MF_OrderDtl o join MF_OrderDtl p using (SiteID, Sys) "
                               "where o.Sys2 = ? and p.OperNo < o.OperNo order by p.OperNo desc limit 1)",
                               operationKey);
}

} // namespace

std::optional<record::MF_OrderDtl> operationOf(Context& ctx, const std::string& orderNo, int operNo) {
    return ctx.MFOD3.FindWhere("(SiteID, Sys) = (select SiteID, Sys from MF_OrderHdr where TrNo = ?) and OperNo = ?",
                               orderNo, operNo);
}

StepProgress progressOf(Context& ctx, int operationKey, int seq) {
    StepProgress progress{.previousOperation = operationBefore(ctx, operationKey)};
    // A receipt that is held open counts its lines towards the steps only once it is completed.
    const Rows held = ctx.db.run("select Seq, Qty from HeldOutput(?)", operationKey);
    // Each step is a copy, so the held quantities raise only the returned snapshot. Every lower
    // step overwrites previousStep and the one visited last stays, so the result relies on the
    // rows coming in rising Seq.
    for (record::MF_OrderDtlMch step : ctx.MFOD2.FindAll("Sys2 = ? and Seq <= ?", operationKey, seq)) {
        for (int row = 0; row < held.size(); ++row)
            if (held.at(row, 0).integer() == step.Seq)
                step.Qty_completed += held.at(row, 1).decimal();
        (step.Seq == seq ? progress.step : progress.previousStep) = step;
    }
    return progress;
}

// An operation that does not exist and one that has a successor get the same refusal.
std::optional<Message> whyNotLastOperation(Context& ctx, const std::string& orderNo, int operNo) {
    const auto operation = operationOf(ctx, orderNo, operNo);
    if (!operation || operation->NextOperNo != kLastOperation)
        return notice(fmt::format("Operation number {} not found", operNo));
    return std::nullopt;
}

// An unknown operation and a first operation both pass here; whyNotLastOperation is the check that
// refuses an unknown one.
std::optional<Message> whyNotReached(Context& ctx, const std::string& orderNo, int operNo) {
    const auto operation = operationOf(ctx, orderNo, operNo);
    if (const auto previous = operation ? operationBefore(ctx, operation->Sys2) : std::nullopt;
        previous && previous->Qty_completed <= 0)
        return notice(fmt::format("Previous Operation number {} not completed", previous->OperNo));
    return std::nullopt;
}

std::optional<Message> whyNotFromStep(const StepProgress& progress, int seq) {
    if (!progress.step)
        return notice(fmt::format("Sequence number {} not found", seq));
    if (progress.previousStep && progress.previousStep->Qty_completed <= 0)
        return notice(fmt::format("Previous Sequence number {} not completed", progress.previousStep->Seq));
    return std::nullopt;
}

// With 40 left to make and 25 completed at the previous step, 25 is proposed; with 60 completed
// there, the previous operation is compared next.
Decimal proposedQuantity(const StepProgress& progress) {
    const Decimal remaining = progress.remaining();
    if (progress.previousStep && progress.previousStep->Qty_completed < remaining)
        return progress.previousStep->Qty_completed;
    if (progress.previousOperation && progress.previousOperation->Qty_completed < remaining)
        return progress.previousOperation->Qty_completed;
    return remaining;
}

// If 100 are ordered and 70 completed, 20 of them by this line, then 30 + 20 = 50 may be entered
// and 51 is refused. allowOverQty lifts only this first limit; what the previous step and
// operation have completed still binds.
std::optional<Message> whyOverload(const StepProgress& progress, Decimal quantity, Decimal alreadyReceived,
                                   bool allowOverQty) {
    if (!allowOverQty && progress.remaining() + alreadyReceived < quantity)
        return exclamation("Quantity Overload!", "Warning!");
    if (progress.previousStep && progress.previousStep->Qty_completed < quantity)
        return exclamation("Quantity Overload !", "Warning!");
    if (progress.previousOperation && progress.previousOperation->Qty_completed < quantity)
        return exclamation("Quantity Overload!", "Warning!");
    return std::nullopt;
}

// Among the revisions whose effective dates include the operation's estimated start, both end days
// counted, the highest Rev wins. An operation without a matching work centre yields no location.
std::optional<std::string> routedLocation(Context& ctx, const record::MF_OrderHdr& order,
                                          const record::MF_OrderDtl& operation) {
    const Rows found =
        ctx.db.run("select w.LocationID from MF_RoutingDtl r join MF_WORKCENTER w using (WCID) "
                   "where r.Sys = (select Sys from MF_Routing where RouID = ? and ItemID = ? "
                   "and UptoQty >= ? order by UptoQty desc limit 1) "
                   "and r.OperNo = ? and ? between r.Date_Effective and r.Date_Expired "
                   "order by r.Rev desc limit 1",
                   order.RouID, order.ItemID, order.Qty_ordered, operation.OperNo, operation.Start_est_DATE);
    return found.empty() ? std::nullopt : std::optional(found.first().text());
}

} // namespace korva
