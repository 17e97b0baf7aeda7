/*
 * Plays one order, PO-BAGS, through the real program by keyboard alone, from its first reports to
 * the ledger and the allocation of its variance. Keys go out without a look at the screen, so
 * after each stage the test waits for the database to hold the expected result, and for the menu
 * before it opens another window from there. A summary of everything outside the order is taken
 * first and compared at the end.
 */
#include "support/plant.h"
#include "workstation.h"

#include <fmt/core.h>

namespace korva::test {
namespace {

/// The tour of the README, typed by the administrator as it stands there. It must touch only what it makes.
class Tour : public Plant {
protected:
    // Joins the rows of a one-column question with commas, in the order the question yields them;
    // no rows give "" instead of null.
    std::string answer(const Sql& question) {
        return sql.text("select coalesce(string_agg(Line::text, ', '), '') from (?) q (Line)", question);
    }
    /// The story cannot go on until the books say this.
    void await(const Sql& question, const std::string& expected) {
        // Kept outside the condition so that the error can quote the last answer.
        std::string said;
        if (!eventually([&] { return (said = answer(question)) == expected; }))
            throw std::runtime_error("Waited for \"" + expected + "\", but the books say \"" + said + "\"");
    }
    void awaitDocuments(const std::string& expected) {
        // Only the letters that begin a number are compared, with the furthest state reached:
        // posted is looked at before approved. Numbers that begin with a colon are left out.
        await(Sql("select substring(TrNo from '^[A-Z]+') || "
                  "       case when Posted = 1 then ' posted' when Approved = 1 then ' approved' else '' end "
                  "from AnyDocument d where Kind in ('IN', 'MFM', 'MFH') and TrNo not like ':%' "
                  "and 'PO-BAGS' in (select * from OrdersOf(Kind, d.SiteID, d.Sys)) order by TrNo"),
              expected);
    }

    /// What the demo plant's other examples rest on.
    std::string restOfThePlant() {
        return answer(Sql("select format('%s %s %s %s', Kind, Approved, Posted, count(*)) from AnyDocument d "
                          "where Kind in ('IN', 'MFM', 'MFH') "
                          "and not 'PO-BAGS' in (select * from OrdersOf(Kind, d.SiteID, d.Sys)) "
                          "group by Kind, Approved, Posted order by 1")) +
               " / " + answer(Sql("select TrNo || ' ' || Status from MF_OrderHdr where TrNo <> 'PO-BAGS' order by 1"));
    }
};

TEST_F(Tour, TakesPoBagsToTheLedgerAndLeavesTheRestOfThePlantAsItWas) {
    const std::string before = restOfThePlant();
    Workstation admin(plant.conninfo(), "ADMIN");

    admin.type("{alt+d}m{Insert}{alt+t}Printing{alt+m}PRN1{alt+s}1{alt+i}");
    admin.type("PO-BAGS{Tab}10{Tab}1{alt+u}30{alt+p}90{alt+q}1000{Return}{ctrl+Return}");
    awaitDocuments("HA, MP approved");
    admin.type("{Insert}{alt+t}Bag{alt+m}BAG1{alt+s}1{alt+i}PO-BAGS{Tab}20{Tab}1");
    admin.type("{alt+u}15{alt+p}150{alt+w}15{alt+q}980{alt+j}20{Tab}Misprint{Return}{ctrl+Return}{Escape}");
    awaitDocuments("FG, HA, HA, MB approved, MP approved");
    // The documents can be stored before the window has closed, and keys typed too early would go
    // to the old window.
    admin.awaitWindow("KORVA");

    admin.type("{alt+d}i{Insert}{alt+t}Quick{alt+o}PO-BAGS{alt+s}1");
    admin.type("{alt+n}10{alt+t}FILM{alt+u}100{Return}{alt+n}10{alt+t}INK{alt+u}2000{Return}{ctrl+Return}{Escape}");
    awaitDocuments("FG, HA, HA, IMQ approved, MB approved, MP approved");
    admin.awaitWindow("KORVA");

    admin.type("{alt+d}n{Insert}{alt+t}Receipt{alt+n}PO-BAGS{alt+n}{F4}{Return}");
    admin.type("{alt+q}30{alt+j}Weak{Return}{ctrl+Return}{Escape}");
    awaitDocuments("FG, HA, HA, IMQ approved, MB approved, MP approved, QI approved");
    admin.awaitWindow("KORVA");

    // Three times alt+v, once and then twice, for the three documents that were not yet approved:
    // FG and both HA.
    admin.type("{alt+a}a{ctrl+Tab}{ctrl+Tab}{End}{alt+v}");
    admin.type("{ctrl+Tab}{ctrl+Tab}{ctrl+Tab}{ctrl+Tab}{End}{alt+v}{End}{alt+v}{Escape}");
    awaitDocuments("FG approved, HA approved, HA approved, IMQ approved, MB approved, MP approved, QI approved");
    admin.awaitWindow("KORVA");

    admin.type("{alt+m}c{alt+n}PO-BAGS{Tab}PO-BAGS{Return}{Return}");
    await(Sql("select Status::text from MF_OrderHdr where TrNo = 'PO-BAGS'"), "5");
    admin.awaitWindow("KORVA");

    const std::string today = std::to_string(Date::today().day());
    const std::string postEveryType = "{Home}{Tab}{End}{alt+p}{Return}{alt+n}";
    admin.type("{alt+a}p" + today + "{alt+n}");
    admin.type(postEveryType + postEveryType + postEveryType + postEveryType + "{Escape}");
    // Debits count as positive and credits as negative. The first five rows add up to -490 + 330 +
    // 15 + 84 + 90 = 29, and the PO row takes off those 29, which leaves the order at zero.
    await(Sql("select format('%s %s', substring(TrNo from '^[A-Z]+'), trim_scale(Debit - Credit)) "
              "from GLTRHDR join GLTRDTL using (JournalID) where OrderNo = 'PO-BAGS' order by JournalID"),
          "FG -490, IMQ 330, QI 15, HA 84, HA 90, PO -29");
    admin.awaitWindow("KORVA");

    admin.type("{alt+m}v{Return}{Return}");
    // The amount allocated is the 29 of the PO row above.
    await(Sql("select trim_scale(sum(UseVar)) from MF_OrderVarAllocationPrePostDtl where TrNo = 'PO-BAGS'"), "29");

    EXPECT_EQ(restOfThePlant(), before);
    // No rows come back as "", so a broken invariant shows its own text in the failure.
    EXPECT_EQ(answer(Sql("select * from CheckInvariants()")), "");
}

} // namespace
} // namespace korva::test
