/*
 * Answers the questions that decide whether the machine-usage line in MCD may stand, and books it.
 * The figures come from the line being edited in memory and from the stored documents, so the
 * stored copy of the same line has to be left out or set off wherever the two are added up.
 * Booking hands only keys to the database procedure, which is why the line is stored before the
 * call and read again after it.
 */
#include "line_rules.h"

#include "common/codes.h"
#include "platform/vardolinek/vardolinek.h"

#include <fmt/core.h>

namespace korva::machine {

bool operationReported(Context& ctx, const std::string& orderNo, int operNo) {
    return ctx.sql.exists("select from MF_MCHTransDtl d join MF_MCHTransHdr h using (SiteID, Sys) "
                          "where d.Type = ? and h.Void_ = 0 and d.OrderNo = ? and d.OperNo = ?",
                          LineType::Operation, orderNo, operNo);
}

bool lineDocumentApproved(Context& ctx) {
    const auto& MCD = ctx.MCD;
    return ctx.sql.exists("select from INTransHdr where TrNo in (?, ?) and Approved = 1 "
                          "union all select from MF_HATransHdr where TrNo = ? and Approved = 1",
                          MCD.TrNoRcp, MCD.TrnoIssue, MCD.trnoHrAC);
}

Decimal completedWithLine(Context& ctx) {
    const auto& MCD = ctx.MCD;
    // Leaves out this line by its whole key, as its stored quantity may differ from the one in MCD
    // that is added at the end. With 60 on other lines, 5 rejected and 10 in MCD the result is 65.
    const Decimal onOtherLines =
        ctx.sql.decimal("select sum(d.QT) from MF_MCHTransDtl d join MF_MCHTransHdr h using (SiteID, Sys) "
                        "where h.Void_ = 0 and d.OrderNo = ? and d.OperNo = ? and d.Seq = ? "
                        "and (d.SiteID, d.Sys, d.LineNo) <> (?, ?, ?)",
                        MCD.OrderNo, MCD.OperNo, MCD.Seq, MCD.SiteID, MCD.Sys, MCD.LineNo);
    // Rejects are found by order alone, not by operation or step, so each step of the order has
    // the same amount taken off.
    const Decimal rejected = ctx.sql.decimal("select sum(d.QT) from INTransDtl d join INTransHdr h using (SiteID, Sys) "
                                             "where h.Void_ = 0 and h.TransCode = ? and h.Mf = ? and d.ROTNo = ?",
                                             TransCode::Issue, MfMark::Inspection, MCD.OrderNo);
    return onOtherLines - rejected + MCD.QT;
}

bool overloads(Context& ctx, const record::MF_OrderHdr& order, const record::MF_OrderDtl& operation) {
    const auto& MCD = ctx.MCD;
    if (MCD.QT == 0)
        return false;
    const std::string unitSet = ctx.sql.text("select UnitSetID from INItem where ItemID = ?", order.ItemID);
    // A zero quantity skips the conversion, so the blank record that stands for a line not stored
    // yet needs no valid unit.
    const auto inOrderUnit = [&](const record::MF_MCHTransDtl& line) {
        return line.QT == 0 ? 0 : INGETCONVUNIT(ctx, unitSet, line.UnitID, order.UnitID, line.QT);
    };
    const auto booked = MCD.Find(MCD.SiteID, MCD.Sys, MCD.LineNo).value_or(record::MF_MCHTransDtl{});
    // The procedure gets the new and the booked quantity side by side, both in the order's unit.
    // Answers 1 to 3 mean too much; any other answer lets the line pass.
    const int answer =
        ctx.sql.call("MF_CheckOverload", inOrderUnit(MCD), inOrderUnit(booked), operation.Sys2, MCD.OperNo, MCD.Seq)
            .integer();
    return answer >= 1 && answer <= 3;
}

std::optional<Message> ratesMissing(Context& ctx) {
    const auto& MCH = ctx.MCH;
    const auto& MCD = ctx.MCD;
    // A line that has no start yet is to be told that, not that rates are missing.
    const Date start = MCD.Start_MCH_DATE.empty() ? MCH.TrDate : MCD.Start_MCH_DATE;
    // The period follows the day on which the work ends: a start at 23:00 with 90 minutes in all
    // ends at 00:30, so the next day counts. A blank time is taken as midnight.
    const Date end = ctx.sql
                         .value("select ?::date + coalesce(?::time, '00:00') + ?::numeric * interval '1 minute'", start,
                                MCD.Start_MCH_TIME, MCD.SetupTime + MCD.ProdTime + MCD.WaitTime)
                         .date();
    const int period = ctx.sql.call("MF_GetXRPeriod", MCH.SiteID, MCH.Sys, end, MCH.TrType).integer();
    const auto hasRate = [&](const std::string& currency) {
        return ctx.sql.exists("select from QZXRate where XRPeriod = ? and Ccy2 = ?", period, currency);
    };
    if (hasRate(ctx.GLO.Ccy1) && hasRate(ctx.GLO.Ccy2))
        return std::nullopt;

    const std::string rateType = ctx.sql.text(
        "select t.Description from QzXrPeriod p join QzXrType t using (XRType) where p.XRPeriod = ?", period);
    return Message{fmt::format("{} Standart Rate for Exchange Rate Period = {} had not been set", rateType, period),
                   "Warning", MessageIcon::Question};
}

bool receiptTypeDefined(Context& ctx) {
    return ctx.sql.exists("select from MF_TrType m join QZTRTYPE r on r.TrType = m.Rcp_Create "
                          "where m.TrType = ? and r.TransCode = ?",
                          ctx.MCH.TrType, TransCode::Receipt);
}

void holdOrder(Context& ctx) {
    const auto& MCD = ctx.MCD;
    ctx.sql.call("HoldOrderForLine", MCD.SiteID, MCD.Sys, MCD.LineNo, MCD.OrderNo);
}

void bookLine(Context& ctx, const record::MF_OrderHdr& order) {
    auto& MCD = ctx.MCD;
    MCD.Update();
    // An approved or void document still has its line stored, but its receipt and issue are left
    // alone.
    if (ctx.MCH.Approved == 1 || ctx.MCH.Void_ == 1)
        return;
    ctx.sql.call("MF_MCHinsertIN", MCD.SiteID, MCD.Sys, MCD.LineNo, ctx.GLO.CurrentLogin, order.SiteID, order.Sys);
    MCD.Reread();
}

bool receiptMissing(Context& ctx, const record::MF_OrderDtl& operation) {
    const auto& MCD = ctx.MCD;
    if (ctx.MCH.Approved == 1 || ctx.MCH.Void_ == 1)
        return false;
    // The join to the detail lines makes a receipt header without any lines count as missing.
    return MCD.Type == LineType::Operation && MCD.QT > 0 && operation.NextOperNo == kLastOperation &&
           !ctx.sql.exists("select from INTransHdr h join INTransDtl d using (SiteID, Sys) where h.TrNo = ?",
                           MCD.TrNoRcp);
}

} // namespace korva::machine
