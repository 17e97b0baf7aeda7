#pragma once

#include "plant.h"

namespace korva::test {

/// A test about the finished goods that the demo plant's orders have made.
class Goods : public Plant {
protected:
    /// The number of an order's first receipt, or of a later one.
    std::string receiptOf(const std::string& order, int later = 0) {
        return sql.text("select TrNo from INTransHdr where OrderNo = ? and TransCode = 5 order by Sys offset ? limit 1",
                        order, later);
    }
    /// An expression over the header of an inventory document.
    Value ofDocument(const std::string& number, const char* expression) {
        return sql.value("select ? from INTransHdr where TrNo = ?", Sql(expression), number);
    }
    /// "completed/rejected"
    std::string progressOf(const std::string& order) {
        return sql.text("select trim_scale(Qty_completed) || '/' || trim_scale(Qty_Rejected) from MF_OrderHdr "
                        "where TrNo = ?",
                        order);
    }
    Decimal stockOf(const std::string& item, const std::string& location = "FLOOR") {
        return sql.decimal("select EndQty from INITEMBALANCE where ItemID = ? and LocationID = ? and PeriodID = 2",
                           item, location);
    }
    /// The lots of an item that hold stock: "FLOOR PO-LOTS 400, STORE L1 20".
    std::string lotsOf(const std::string& item) {
        return sql.text("select string_agg(concat_ws(' ', LocationID, LotID, trim_scale(EndQty)), ', ' "
                        "order by LocationID, LotID) from VINLOT where ItemID = ? and PeriodID = 2 and EndQty <> 0",
                        item);
    }
    /// Has the order PO-SHORT make 1,000 blocks of foam, which is stocked by the cubic metre.
    void planFoamBlocks() {
        db.run("insert into INUNITSETDTL values ('VOLUME', 'BLOCK', 1)");
        db.run("update MF_OrderHdr set ItemID = 'FOAM', UnitID = 'BLOCK' where TrNo = 'PO-SHORT'");
    }
    /// Posts the highlighted document of a browse.
    static void post(ScriptedUser& user) {
        user.press("POST");
        user.choose("BATCH", "Daily postings");
        user.press("OK");
    }
};

} // namespace korva::test
