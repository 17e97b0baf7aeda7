/*
 * Builds the SQL conditions that decide which orders, operations and machine steps a machine may
 * report. Nothing is run here: the results are fragments for a caller's where clause, so the query
 * around them must have the aliases MFOH2, MFOD3 or MFOD2. The machine, date and shift come from
 * MCH and the order and operation from MCD, as they stand at the call.
 */
#include "suitable_work.h"

#include "common/codes.h"

namespace korva::machine {

Sql SuitableWork::orders(Context& ctx, int lineType) const {
    const HostGlobals& GLO = ctx.GLO;
    return Sql::allOf(
        {lineType == LineType::Operation
             ? Sql("MFOH2.TransCode = ?", MfTransCode::ProductionOrder)
             : Sql("MFOH2.TransCode in (?, ?)", MfTransCode::ProductionOrder, MfTransCode::ServiceOrder),
         Sql("MFOH2.Approved = 1 and MFOH2.Status < ?", OrderStatus::Closed),
         Sql("MFOH2.SiteID between ? and ? and MFOH2.EntityID = ?", GLO.SiteID1, GLO.SiteID2, GLO.CurrentEntityID),
         Sql("MFOH2.PeriodID between ? and ?", GLO.Period1, GLO.Period2),
         Sql("exists (select from MF_OrderDtl o where o.SiteID = MFOH2.SiteID and o.Sys = MFOH2.Sys and ?)",
             suitsMachine(ctx, "o")),
         scheduled(ctx, "d.OrderNo = MFOH2.TrNo")});
}

// The plan must name this very operation of the order, not just the order as in orders().
Sql SuitableWork::operations(Context& ctx, const std::string& orderSite, int orderSys) const {
    return Sql::allOf({Sql("MFOD3.SiteID = ? and MFOD3.Sys = ?", orderSite, orderSys), suitsMachine(ctx, "MFOD3"),
                       scheduled(ctx, Sql("d.OrderNo = ? and d.OperationNo = MFOD3.OperNo", ctx.MCD.OrderNo))});
}

Sql SuitableWork::steps(Context& ctx, const std::string& orderSite, int orderSys) const {
    return Sql::allOf({Sql("exists (select from MF_OrderDtl o where o.Sys2 = MFOD2.Sys2 "
                           "and o.SiteID = ? and o.Sys = ? and o.OperNo = ? and (MFOD2.McID = ? or ?))",
                           orderSite, orderSys, ctx.MCD.OperNo, ctx.MCH.McID, inWorkCenter("o")),
                       scheduled(ctx, Sql("d.OrderNo = ?", ctx.MCD.OrderNo))});
}

// The alias is wrapped in Sql because it is part of the statement's text; a bound value could not
// stand before ".Sys2".
Sql SuitableWork::suitsMachine(Context& ctx, const char* operation) const {
    return Sql("(exists (select from MF_OrderDtlMch s where s.Sys2 = ?.Sys2 and s.McID = ?) or ?)", Sql(operation),
               ctx.MCH.McID, inWorkCenter(operation));
}

Sql SuitableWork::inWorkCenter(const char* operation) const {
    return byMachineOnly != 0 ? Sql("false") : Sql("coalesce(?.WCID, '') = ?", Sql(operation), workCenter);
}

// With useSchedule 0 the empty condition puts no limit on the work. Otherwise planLine may refer
// to the plan's line as d.
Sql SuitableWork::scheduled(Context& ctx, const Sql& planLine) const {
    if (useSchedule == 0)
        return {};
    return Sql("exists (select from MF_MRVPP p join MF_MRVPPDtl d using (Sys) "
               "where p.Approved = 1 and p.Void_ = 0 and p.TrDate = ? and p.McID = ? and p.Shift = ? and ?)",
               ctx.MCH.TrDate, ctx.MCH.McID, ctx.MCH.Shift, planLine);
}

} // namespace korva::machine
