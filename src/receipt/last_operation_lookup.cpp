/*
 * Offers the last operations of the current order for selection, with up to four extra columns
 * that the configuration defines. The item is worked out first, then each configured table and
 * column is checked against the database catalogue and read for that item. The result is shown as
 * a constant beside the operation rows. Glo.OrderNo must be set before the lookup is opened.
 */
#include "korva/receipt.h"

#include "common/codes.h"
#include "common/order_columns.h"
#include "platform/beldu/beldu.h"

#include <fmt/core.h>

namespace korva {
namespace {

// Must agree with the "s100" picture in extraColumn.
constexpr size_t kExtraFieldCharacters = 100;

/// The item under which the plant files what the extra columns show.
std::string describedItem(Context& ctx) {
    const std::string made = ctx.sql.text("select ItemID from MF_OrderHdr where TrNo = ?", ctx.Glo.OrderNo);
    // Without the option, the item made by the order is used directly; with it, that item is
    // translated to its ItemIDFG.
    if (GETCONFIG(ctx, "MorvinOption", "0") != "1")
        return made;
    return ctx.sql.text("select ItemIDFG from vMF_INItem where ItemID = ?", made);
}

/// The names come from the configuration, so only the catalogue's own spelling of them gets into a statement.
std::string configuredValue(Context& ctx, const std::string& table, const std::string& column,
                            const std::string& item) {
    // Names match whatever their case: a configured "initem" would find a table stored as
    // "INItem". The quoted identifiers below need that stored spelling.
    const Rows known = ctx.db.run("select table_name, column_name from information_schema.columns "
                                  "where table_schema = 'dba' and lower(table_name) = lower(?) "
                                  "and lower(column_name) = lower(?)",
                                  table, column);
    // An unknown table or column gives an empty value instead of a failing statement.
    if (known.empty())
        return {};
    // The catalogue row holds the table first and the column second, so the two are used in
    // reverse here. The cast lets columns of other types be read as text.
    return ctx.sql.text("select ?::text from DBA.? where ItemID = ? limit 1", Sql::identifier(known.first(1).text()),
                        Sql::identifier(known.first(0).text()), item);
}

/// All rows belong to one order, so each column has one value throughout.
ListColumn extraColumn(Context& ctx, int number, const std::string& item) {
    // The number completes the key, so number 2 reads "MF_ExtraFieldLabel2". Trimming makes a
    // setting of mere spaces count as missing.
    const auto setting = [&](const char* name) {
        return std::string(trimmed(GETCONFIG(ctx, fmt::format("{}{}", name, number))));
    };
    const std::string label = setting("MF_ExtraFieldLabel");
    const std::string table = setting("MF_ExtraFieldTable");
    const std::string column = setting("MF_ExtraFieldColumn");
    if (label.empty() || table.empty() || column.empty())
        return blankExtraField(number);

    std::string value;
    // One bad setting must not keep the operations from being listed: when the read fails, value
    // stays empty and the column is still shown.
    attempt(ctx, [&] { value = configuredValue(ctx, table, column, item); });
    return {label, Sql("?::text", firstCharacters(value, kExtraFieldCharacters)), 80, "s100"};
}

} // namespace

void SELECTOPERNORCP() {
    runLookup([](Context& ctx) {
        Lookup lookup =
            withBaseComponents(ctx, {.name = "SelectOperNoRcp",
                                     .caption = "Select Operation Number",
                                     .rows = operationsOfOrders(ctx).where("MFOH2.TrNo = ? and MFOD3.NextOperNo = ?",
                                                                           ctx.Glo.OrderNo, kLastOperation),
                                     .columns = operationColumns(ctx),
                                     .key = ctx.MFOD3.OperNo,
                                     .onHighlight = [&ctx] { ctx.Glo.OperSys2 = ctx.MFOD3.Sys2; }});
        // Read once, before the loop, because the four columns share the same item.
        const std::string item = describedItem(ctx);
        for (int number = 1; number <= 4; ++number)
            lookup.columns.push_back(extraColumn(ctx, number, item));
        return lookup;
    });
}

} // namespace korva
