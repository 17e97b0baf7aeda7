#pragma once

#include "korva/issue.h"
#include "support/plant.h"

namespace korva::test {

/// An issue with the clerk in its line form. PO-MIX plans, on operation 10 and for 2,000 sacks, 200 KG of FILM,
/// 4,000 G of INK, 20 KG of GLUE (kept by lot) and 10 M3 of FOAM (a volume item).
class IssueLine : public Plant {
protected:
    void SetUp() override {
        Plant::SetUp();
        startIssue("PO-MIX");
    }

    /// `marks` sets further columns of the header.
    void startIssue(const std::string& order, const Sql& marks = "RO_ = 0") {
        issue = sql.text("select pg_temp.Document('IM', ?)", order);
        db.run("update DBA.INTransHdr set ? where TrNo = ?", marks, issue);
    }

    /// Calls a procedure as the header form does, with the issue and its last line in the buffers.
    void call(const std::function<void()>& procedure, Request request) {
        clerk.open(
            [=, this] {
                Context& ctx = Context::current();
                ctx.INT4.TryFetchWhere("TrNo = ?", issue);
                ctx.INT2.TryFetchWhere("Sys = ? and LineNo = (select max(LineNo) from DBA.INTransDtl where Sys = ?)",
                                       ctx.INT4.Sys, ctx.INT4.Sys);
                ctx.Glo.OrderNo = ctx.INT4.OrderNo;
                procedure();
            },
            request);
    }

    void openLine(Request request = Request::Change) { call(FMATERIALISSUEDTL, request); }

    void newLine(const std::string& item, const std::string& operation = "10") {
        openLine(Request::Insert);
        clerk.type("INT2:ORDERLINENO", operation);
        clerk.type("INT2:ITEMID", item);
    }

    void storedLine(const std::string& item, int quantity) {
        sql.value("select pg_temp.Line(?, ?, ?)", issue, item, quantity);
    }

    /// OK on a line that takes more than the order's output so far calls for.
    void saveAheadOfOutput() {
        clerk.press("OK");
        clerk.expect("Issued quantity is greather than required quantity of material in Production Order.");
        EXPECT_EQ(clerk.openWindows(), 0);
    }

    /// Columns of the issue's rows in a table, as "FILM 10; INK 2".
    std::string stored(const char* columns, const char* table = "INTransDtl") {
        return sql.text(
            "select regexp_replace(string_agg(concat_ws(' ', ?), '; ' order by concat(?)), '\\.0000', '', 'g') "
            "from DBA.? where Sys = pg_temp.SysOf(?)",
            Sql(columns), Sql(columns), Sql(table), issue);
    }

    Decimal stock(const std::string& item) {
        return sql.decimal(
            "select EndQty from DBA.INITEMBALANCE where (ItemID, LocationID, PeriodID) = (?, 'FLOOR', 2)", item);
    }

    Decimal shown(const std::string& control) {
        std::string digits = clerk.text(control);
        std::erase(digits, ',');
        return Value(digits).decimal();
    }

    std::string issue;
    ScriptedUser& clerk = signIn("CLERK");
};

} // namespace korva::test
