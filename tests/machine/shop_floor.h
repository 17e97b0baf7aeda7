#pragma once

#include "korva/machine.h"
#include "support/plant.h"

namespace korva::test {

/// The foreman in the machine-usage browse.
class ShopFloor : public Plant {
protected:
    ShopFloor() { user.open(TMACHINEUSED); }

    /// Leaves a new document open, with its usage key entered.
    static void startDocument(ScriptedUser& who, const std::string& type, const std::string& machine,
                              const std::string& shift = "1") {
        who.press("INSERT");
        who.choose("LOC:TRTYPE", type);
        who.type("MCH:MCID", machine);
        who.type("MCH:SHIFT", shift);
    }
    void startPrinting() { startDocument(user, "Printing", "PRN1"); }
    void startBagMaking() { startDocument(user, "Bag making", "BAG1"); }

    /// Leaves a new line open on the operation's first step, starting at six in the morning.
    void startLine(const std::string& order, int operation) {
        user.press("INSERT");
        chooseWork(order, operation);
        user.type("MCD:START_MCH_TIME", "06:00");
    }
    void chooseWork(const std::string& order, int operation) {
        user.type("MCD:ORDERNO", order);
        user.type("MCD:OPERNO", std::to_string(operation));
        user.type("MCD:SEQ", "1");
    }
    void addLine(const std::string& order, int operation, int quantity) {
        startLine(order, operation);
        user.type("LOC:PROD", "60");
        user.type("MCD:QT", std::to_string(quantity));
        user.press("OK");
    }
    /// A whole document of one line, which is left highlighted in the browse.
    void print(const std::string& order, int quantity) {
        startPrinting();
        addLine(order, 10, quantity);
        user.press("OK");
    }
    void makeBags(const std::string& order, int quantity) {
        startBagMaking();
        addLine(order, 20, quantity);
        user.press("OK");
    }

    void discard() {
        user.press("CANCEL");
        user.answer("Discard", true);
    }

    Decimal onHand(const std::string& item) {
        return sql.decimal("select sum(case d.TransCode when 5 then d.Qty else -d.Qty end) "
                           "from INTransDtl d join INTransHdr h using (SiteID, Sys) "
                           "where h.Void_ = 0 and d.TransCode in (5, 6) and d.ItemID = ? and d.LocationID = 'FLOOR'",
                           item);
    }
    Decimal completed(const std::string& order, int operation) {
        return sql.decimal("select o.Qty_completed from MF_OrderDtl o join MF_OrderHdr h using (SiteID, Sys) "
                           "where h.TrNo = ? and o.OperNo = ?",
                           order, operation);
    }
    /// A column of the newest line that reports on this order.
    Value lineOf(const std::string& order, const char* column) {
        return sql.value("select ? from MF_MCHTransDtl where OrderNo = ? order by Sys desc, LineNo desc", Sql(column),
                         order);
    }
    bool logged(const std::string& text) { return sql.exists("select from QZExceptionLog where LogText = ?", text); }

    ScriptedUser& user = signIn("FOREMAN");
};

} // namespace korva::test
