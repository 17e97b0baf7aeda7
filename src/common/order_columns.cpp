/*
 * Adds production order columns to lookups and supplies the rows and columns for listing an
 * order's operations. The lookups passed in must already have MFOH2 among their rows, since the
 * joins for the base components refer to it. operationColumns reads from the tables that
 * operationsOfOrders joins, so the two belong together.
 */
#include "order_columns.h"

#include "platform/beldu/beldu.h"

#include <fmt/core.h>

namespace korva {

Lookup withBaseComponents(Context& ctx, Lookup lookup, int width) {
    const auto add = [&](int number, const char* configSwitch, auto& components, const char* on) {
        // A component that is switched off is still joined and keeps its column, only with width
        // 0. With the third switch at "0", "Base Component 3" is present but takes no room, and
        // the positions of the columns after it do not shift.
        const bool used = GETCONFIG(ctx, configSwitch, "0") != "0";
        lookup.rows = std::move(lookup.rows).join(components, on);
        lookup.columns.emplace_back(fmt::format("Base Component {}", number), components.Description, used ? width : 0);
    };
    add(1, "MF_UseBaseComp1", ctx.INB, "INB.ItemID = MFOH2.BaseComp1");
    add(2, "MF_UseBaseComp2", ctx.INB2, "INB2.ItemID = MFOH2.BaseComp2");
    add(3, "MF_UseBaseComp3", ctx.INB3, "INB3.ItemID = MFOH2.BaseComp3");
    add(4, "MF_UseBaseComp4", ctx.INB4, "INB4.ItemID = MFOH2.BaseComp4");
    return lookup;
}

Lookup withOrderColumns(Context& ctx, Lookup lookup) {
    lookup = withBaseComponents(ctx, std::move(lookup));
    for (int number = 1; number <= 4; ++number)
        lookup.columns.push_back(blankExtraField(number));
    return lookup;
}

ListColumn blankExtraField(int number) {
    // A constant stands in for a field, so the column needs no table; its width is 0.
    return {fmt::format("Extra Field {}", number), Sql("''::text"), 0, "s100"};
}

Query operationsOfOrders(Context& ctx) {
    return from(ctx.MFOD3)
        .join(ctx.MFOH2, "MFOH2.SiteID = MFOD3.SiteID and MFOH2.Sys = MFOD3.Sys")
        .join(ctx.INI26, "INI26.ItemID = MFOH2.ItemID");
}

std::vector<ListColumn> operationColumns(Context& ctx) {
    auto& MFOD3 = ctx.MFOD3;
    return {{"Oper. No", MFOD3.OperNo, 40},
            ListColumn("Start", MFOD3.Start_est_DATE, 50).under("Date Estimated"),
            ListColumn("Finish", MFOD3.Finish_est_DATE, 50).under("Date Estimated"),
            {"Work Center", MFOD3.WCID, 50},
            {"ItemID", ctx.MFOH2.ItemID, 90},
            {"Description", ctx.INI26.Description, 120},
            {"Qty Order", MFOD3.Qty_ordered, 60},
            {"UnitID", ctx.MFOH2.UnitID, 30}};
}

} // namespace korva
