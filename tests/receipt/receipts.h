#pragma once

#include "korva/receipt.h"
#include "support/goods.h"

namespace korva::test {

class Receipts : public Goods {
protected:
    ScriptedUser& browseAt(const std::string& number, const std::string& login = "CLERK") {
        ScriptedUser& user = signIn(login);
        user.open(TPRODUCTRECEIPT);
        user.highlight("LIST", "No", number);
        return user;
    }
    ScriptedUser& change(const std::string& number, const std::string& login = "CLERK") {
        ScriptedUser& user = browseAt(number, login);
        user.press("CHANGE");
        return user;
    }
    void withdrawApproval(const std::string& number) {
        db.run("update INTransHdrApproval set Approved = 0 where Sys = ?", ofDocument(number, "Sys"));
    }

    /// 200 sacks, made from machine usage that nobody has approved yet. The order has 590 of 1,000.
    const std::string sacks = receiptOf("PO-SACKS");
    /// 400 pouches in the lot PO-LOTS, approved.
    const std::string pouches = receiptOf("PO-LOTS");
};

} // namespace korva::test
