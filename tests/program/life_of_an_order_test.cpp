#include "support/plant.h"
#include "workstation.h"

namespace korva::test {
namespace {

/// The worked example of docs/database.md, typed by the three people whose work it is.
class LifeOfAnOrder : public Plant {
protected:
    /// Waits for the answer to a question, with its rows parted by commas. The story cannot go on without it.
    void await(const Sql& question, const std::string& expected) {
        std::string answer;
        const auto answered = [&] {
            answer = sql.text("select string_agg(Line, ', ') from (?) q (Line)", question);
            return answer == expected;
        };
        if (!eventually(answered))
            throw std::runtime_error("Waited for \"" + expected + "\", but the books say \"" + answer + "\"");
    }

    /// The type of each completed document of the order, and how far it has got.
    void awaitDocuments(const std::string& expected) {
        await(Sql("select substring(TrNo from '^[A-Z]+') || "
                  "       case when Posted = 1 then ' posted' when Approved = 1 then ' approved' else '' end "
                  "from AnyDocument d where Kind in ('IN', 'MFM', 'MFH') and TrNo not like ':%' "
                  "and 'PO-BAGS' in (select * from OrdersOf(Kind, d.SiteID, d.Sys)) order by TrNo"),
              expected);
    }

    void awaitOrder(const std::string& expected) {
        await(Sql("select format('status %s: %s completed, %s rejected', Status, trim_scale(Qty_completed), "
                  "trim_scale(Qty_Rejected)) from MF_OrderHdr where TrNo = 'PO-BAGS'"),
              expected);
    }

    /// What each journal has put into the order's work in process, and the account on its other side.
    void awaitWorkInProcess(const std::string& expected) {
        await(Sql("select format('%s %s against %s', substring(TrNo from '^[A-Z]+'), "
                  "              trim_scale(own.Debit - own.Credit), other.COAID) "
                  "from GLTRHDR join GLTRDTL own using (JournalID) join GLTRDTL other using (JournalID) "
                  "where own.OrderNo = 'PO-BAGS' and other.OrderNo is null order by JournalID"),
              expected);
    }

    /// Leaves the window in which the last keys end, once they have all been taken.
    static void leave(Workstation& station, const std::string& caption) {
        station.awaitWindow(caption);
        station.type("{Escape}");
        station.awaitWindow("KORVA");
    }

    Workstation clerk{plant.conninfo(), "CLERK"};
    Workstation foreman{plant.conninfo(), "FOREMAN"};
    Workstation manager{plant.conninfo(), "MANAGER"};
};

TEST_F(LifeOfAnOrder, FromTheFirstIssueToTheAllocationOfItsVariance) {
    // The clerk issues film and ink. Each line warns that nothing has been made yet to need it.
    clerk.type("{alt+d}i{Insert}{alt+o}PO-BAGS{alt+s}1");
    clerk.type("{alt+n}{alt+o}10{alt+t}FILM{alt+u}100{Return}{Return}");
    clerk.type("{alt+n}{alt+o}10{alt+t}INK{alt+u}2000{Return}{Return}");
    clerk.type("{ctrl+Return}");
    awaitDocuments("IM");
    leave(clerk, "Issue Material");

    // The foreman reports the printing and approves it, which books its hours.
    foreman.type("{alt+d}m{Insert}{alt+t}Printing{alt+m}PRN1{alt+s}1");
    foreman.type("{alt+i}{alt+o}PO-BAGS{Tab}10{Tab}1{alt+u}30{alt+p}90{alt+q}1000{Return}");
    foreman.type("{ctrl+Return}{alt+a}");
    awaitDocuments("HA, IM, MP approved");

    // Bag making is the last operation, so its good bags are received into stock.
    foreman.type("{Insert}{alt+t}Bag{alt+m}BAG1{alt+s}1");
    foreman.type(
        "{alt+i}{alt+o}PO-BAGS{Tab}20{Tab}1{alt+u}15{alt+p}150{alt+w}15{alt+q}980{alt+j}20{Tab}Misprint{Return}");
    foreman.type("{ctrl+Return}{alt+a}");
    awaitDocuments("FG, HA, HA, IM, MB approved, MP approved");
    awaitOrder("status 4: 980 completed, 20 rejected");
    leave(foreman, "Machine Usage");

    // The clerk picks that receipt from the lookup, and rejects 30 more.
    clerk.type("{alt+d}n{Insert}{alt+t}Receipt");
    clerk.type("{alt+n}{alt+o}PO-BAGS{alt+n}{F4}{Return}{alt+q}30{alt+j}Weak{Return}");
    clerk.type("{ctrl+Return}{alt+a}");
    awaitDocuments("FG, HA, HA, IM, MB approved, MP approved, QI approved");
    awaitOrder("status 4: 950 completed, 50 rejected");

    // The issue needs the foreman before the manager, who then approves receipts, issues and hours.
    foreman.type("{alt+a}a{ctrl+Tab}{ctrl+Tab}{ctrl+Tab}{alt+a}");
    await(Sql("select ApproverID::text from INTransHdr h join INTransHdrApproval a using (SiteID, Sys) "
              "where h.OrderNo = 'PO-BAGS' and a.Approved = 1"),
          "FOREMAN");
    manager.type("{alt+a}a{ctrl+Tab}{ctrl+Tab}{alt+a}{ctrl+Tab}{alt+a}{ctrl+Tab}{ctrl+Tab}{ctrl+Tab}{alt+a}");
    awaitDocuments("FG approved, HA approved, HA approved, IM approved, MB approved, MP approved, QI approved");
    leave(manager, "Pending Transaction Approval");

    // He posts every type of receipt, issue and hours. What stays in work in process is the order's variance.
    const std::string postEveryType = "{Home}{Tab}{End}{alt+p}{Return}{alt+n}";
    const std::string skip = "{alt+s}";
    manager.type("{alt+a}p{alt+b}Daily{alt+n}" + postEveryType + postEveryType + postEveryType);
    const std::string documents = "FG -490 against 1310, IM 330 against 1300, QI 15 against 1310, "
                                  "HA 84 against 5100, HA 90 against 5100";
    awaitWorkInProcess(documents);
    leave(manager, "MF Post to GL");

    // He closes the order and posts it.
    manager.type("{alt+m}c{alt+n}PO-BAGS{Tab}PO-BAGS{Return}");
    awaitOrder("status 5: 950 completed, 50 rejected");
    leave(manager, "Process");
    manager.type("{alt+a}p{alt+b}Month{alt+n}" + skip + skip + skip + postEveryType);
    awaitOrder("status 6: 950 completed, 50 rejected");
    awaitWorkInProcess(documents + ", PO -29 against 5200");
    leave(manager, "MF Post to GL");

    // By the month's end 570 of the 950 bags are sold, and their share of the variance goes with them.
    db.run("select pg_temp.Line(pg_temp.Document('SH'), 'BAG', 570)");
    manager.type("{alt+m}v{Return}");
    leave(manager, "Information");
    manager.type("{alt+m}l{alt+p}{alt+b}Month{Return}");
    await(Sql("select COAID || ' ' || trim_scale(Debit - Credit) from GLTRHDR join GLTRDTL using (JournalID) "
              "where Source = 'VAR' and BatchID = 'MONTHEND' and COAID in (1320, 5000, 5200) order by COAID"),
          "1320 11.6, 5000 17.4, 5200 -29");
}

} // namespace
} // namespace korva::test
