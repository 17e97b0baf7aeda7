/*
 * Tries the guards of the database as real logins against a live Postgres server and compares what
 * each login meets with a written list. The Rights tests first build documents through the owner
 * connection, then run statements over one connection per login, mostly inside transactions that
 * are undone, and read the outcome as the name of a refusal, an SQLSTATE, or an empty text for
 * success. Two of them also compare the tried actions with the table GuardedAction, so list and
 * map must grow together. The SharedServer tests use a second database on the same server to check
 * that logins, groups and owners of one plant gain nothing in another. Roles belong to the whole
 * server rather than to one database, so tests that make roles name them after the process and
 * drop them at the end.
 */
#include "books.h"

#include <fmt/core.h>
#include <map>
#include <set>
#include <unistd.h>

namespace korva::test {
namespace {

// The logins that expectRefusals goes through. A name in an attempt's `refused` has to be spelled
// as it is here, since the two are compared as text, and ADMIN is the one whose outcome must match
// exactly.
const std::vector<std::string> kLogins = {"ADMIN", "MANAGER", "CLERK", "FOREMAN", "VIEWER"};
/// The actions of the map that are writes of documents rather than routines.
constexpr const char* kWrites = "document$|line$|^renumber$";

// Adds the table-driven part to the Books fixture: a test fills a list of attempts, and
// expectRefusals runs every one of them as every login. The two approval helpers prepare a
// document that all logins could mark, so that a refusal comes from a missing right and not from a
// missing approver row.
class Rights : public Books {
protected:
    /// One try of a guarded action, which the logins in `refused` are refused for want of a right.
    struct Attempt {
        // Together with the kind, spelled as in GuardedAction: the tests join the two with a blank
        // and compare the result with the same join made by the database.
        std::string action;
        // Empty where the map has no kinds for the action. The joined text then ends in a blank,
        // as in "MF_HAPosting ", on both sides of the comparison.
        std::string kind;
        // Takes the login because some statements carry its name, as approvals and the ApproveAll
        // routines do. It is called once for each login, so it should only build text and leave
        // documents as they are.
        std::function<std::string(const std::string& login)> statement;
        // Names separated by single blanks, such as "FOREMAN VIEWER". Logins that are not named
        // must get past the guard.
        std::string refused;
        /// What the supervisor meets instead of success, where the routine's own checks come next.
        std::string otherwise = "";
    };

    /// Makes every login an approver of a document, and gives the statement with which a login marks its row.
    std::string everyoneApproves(const std::string& kind, const std::string& site, int document) {
        // The database names the approval table from the kind, so the helper serves inventory,
        // orders, hours, machine usage and sheets alike.
        const std::string table = sql.text("select HeaderTable(?) || 'Approval'", kind);
        // The approvals of the kind INI are keyed by LaNo alone. The caller passes that value as
        // `site`, and `document` goes unused.
        const bool sheet = kind == "INI";
        // This condition is used twice, to find the approvers that exist already and to pick the
        // row in the statement that is returned, so both speak of the same document.
        const std::string key =
            sheet ? fmt::format("LaNo = '{}'", site) : fmt::format("(SiteID, Sys) = ('{}', {})", site, document);
        // Adds a row for each user who has none yet and leaves the existing approvers alone. Row
        // numbers start at 1, so the added ones get ApproverNo 21, 22 and so on. It runs as soon
        // as the helper is called, before any attempt opens its transaction.
        db.run(Sql(std::string_view(
            fmt::format("insert into {0} ({1}, ApproverNo, ApproverID) "
                        "select {2}, 20 + row_number() over (), LoginID from QZUsers u "
                        "where not exists (select from {0} where {3} and ApproverID = u.LoginID)",
                        table, sheet ? "LaNo" : "SiteID, Sys",
                        sheet ? fmt::format("'{}'", site) : fmt::format("'{}', {}", site, document), key))));
        // Ends after "ApproverID = " on purpose: the caller has to append the quoted login, and
        // the statement is not valid SQL until then.
        return fmt::format("update {} set Approved = 1 where {} and ApproverID = ", table, key);
    }

    /// The same for a document of the kind that waits for the manager.
    std::string awaitingEveryone(const std::string& kind, const std::string& which) {
        // Takes the lowest Sys among documents that are neither approved nor void and where
        // MANAGER has yet to approve, so that the choice stays the same from run to run. `which`
        // is pasted in as SQL and must hold no placeholder of its own, because only the kind is
        // bound.
        const Rows found =
            db.run(Sql(std::string_view("select d.SiteID, d.Sys from AnyDocument d join AnyApproval a "
                                        "using (Kind, SiteID, Sys) where Kind = ? and a.ApproverID = 'MANAGER' "
                                        "and a.Approved = 0 and d.Approved = 0 and d.Void_ = 0 and " +
                                        which + " order by d.Sys limit 1"),
                       kind));
        // The columns come in the order of the select list, first SiteID and then Sys. For a sheet
        // the first one is what everyoneApproves takes as LaNo.
        return everyoneApproves(kind, found.first(0).text(), found.first(1).integer());
    }

    /// Runs each attempt as each demo login, each on its own and undone afterwards.
    void expectRefusals(const std::vector<Attempt>& attempts) {
        // No attempt may depend on the effect of an earlier one, since each is undone before the
        // next login has its turn. Whatever they share has to be set up before this loop.
        for (const Attempt& attempt : attempts) {
            for (const std::string& login : kLogins) {
                Connection& connection = as(login);
                std::string outcome;
                {
                    // Lives in a block of its own, so the work is undone before the outcome is
                    // judged and before the next login tries the same document. Without that, the
                    // first login to post an issue would leave the others an issue already posted.
                    const Transaction undone(connection);
                    outcome = refusal(connection, Sql(std::string_view(attempt.statement(login))));
                }
                // The blanks around both texts make this a match of whole names: " FOREMAN VIEWER
                // " contains " VIEWER ", while an empty list becomes two blanks and matches no
                // login. A login that is not refused must merely avoid NoRight, as a routine's own
                // checks may still stop it; ADMIN must meet exactly `otherwise`.
                const bool refused = (" " + attempt.refused + " ").find(" " + login + " ") != std::string::npos;
                // A login whose rights write nothing holds no grant to write the tables, so the server refuses
                // it before any guard does.
                if (refused)
                    EXPECT_THAT(outcome, testing::AnyOf("NoRight", "42501"))
                        << login << ": " << attempt.action << " " << attempt.kind;
                else if (login == "ADMIN")
                    EXPECT_EQ(outcome, attempt.otherwise) << login << ": " << attempt.action << " " << attempt.kind;
                else
                    EXPECT_NE(outcome, "NoRight") << login << ": " << attempt.action << " " << attempt.kind;
            }
        }
    }
};

// Puts quotes around the text without doubling any inside it, so it suits the plain names in
// kLogins and not arbitrary text.
std::string literal(const std::string& text) {
    return "'" + text + "'";
}

// Builds one document for each state that a routine needs, lists an attempt for every routine and
// kind in the map, checks that the list is complete, and only then runs it. To guard a new
// routine, add its row to the map and an attempt here.
TEST_F(Rights, EveryGuardedRoutineRefusesWhatTheMasksRefuse) {
    // The documents that the routines are tried on, as the owner makes them.
    const std::string issue = enter("Mark", this->issue("PO-MIX", "FILM", "2"), "CLERK");
    // A second issue, because one has to stay approved but unposted for MF_Posting while the other
    // is posted already for MF_UnPosting.
    const std::string postedIssue = enter("Mark", this->issue("PO-MIX", "FILM", "3"), "CLERK");
    db.run(on("MF_Posting", postedIssue, "DAILY"));
    // This receipt is posted by one attempt and is also the source of the inspections below, so
    // nothing outside an undone transaction may post or void it.
    const std::string receipt = show("select TrNo from INTransHdr where OrderNo = 'PO-DONE' and TransCode = 5");
    const std::string inspection = enter("Mark", enter("Inspect", receipt, 1), "CLERK");
    const std::string postedInspection = enter("Mark", enter("Inspect", receipt, 2), "CLERK");
    db.run(on("MF_Posting", postedInspection, "DAILY"));
    // The lowest and the highest transfer number give two different documents as long as the demo
    // data hold more than one transfer; the second one is posted below.
    const std::string transfer = enter("Mark", show("select min(TrNo) from INTransHdr where TrType = 'TR'"), "MANAGER");
    const std::string postedTransfer =
        enter("Mark", show("select max(TrNo) from INTransHdr where TrType = 'TR'"), "MANAGER");
    db.run(on("MF_Posting", postedTransfer, "DAILY"));
    // This and the next two queries share out the waiting hours documents. Of three numbers A, B
    // and C in ascending order, this one takes A and leaves it unapproved for the void and hold
    // attempts.
    const std::string hours = show("select min(TrNo) from MF_HATransHdr where Approved = 0 and Void_ = 0");
    // Takes the highest number, C in the example, and marks it. It no longer counts as waiting
    // when the next query runs.
    const std::string approvedHours =
        enter("Mark", show("select max(TrNo) from MF_HATransHdr where Approved = 0 and Void_ = 0"), "MANAGER");
    // The lowest one above `hours`, which is B in the example. The demo data therefore need at
    // least three waiting hours documents, or nothing is left to post here.
    const std::string postedHours =
        enter("Mark", show("select min(TrNo) from MF_HATransHdr where Approved = 0 and Void_ = 0 and TrNo > ?", hours),
              "MANAGER");
    db.run(on("MF_HAPosting", postedHours, "DAILY"));
    // Stays unapproved, for the attempts that void, renumber, hold or extend a machine usage.
    const std::string usage = produce("BAG1", "PO-BAGS", 20, 10);
    // The receipt that belongs to the usage. It serves the attempts where ADMIN gets past the
    // right and then meets the routine's own refusal.
    const std::string madeReceipt = enter("ReceiptOf", usage);
    const std::string approvedUsage = enter("Mark", produce("PRN1", "PO-MIX", 10, 10), "FOREMAN");
    // The number of the hours document is read from the usage's line, after the usage has been
    // approved.
    const std::string madeHours = show("select trnoHrAC from MF_MCHTransDtl where Sys = ?", sys(approvedUsage));
    // Yields two SQL arguments in one text, such as 1, 'LOT-A', with the quoting done by the
    // database. It is pasted in after the document key in the call of MF_ChangeLotRef.
    const std::string lot = show("select LineNo || ', ' || quote_literal(LotID) from INTransLot l join INTransHdr h "
                                 "using (SiteID, Sys) where h.OrderNo = 'PO-LOTS' and h.TransCode = 5 limit 1");
    // Uses the same order and the same TransCode as the lot query above, so that the line number
    // in `lot` belongs to this document.
    const std::string lotReceipt = show("select TrNo from INTransHdr where OrderNo = 'PO-LOTS' and TransCode = 5");
    // This and the next two documents are entered but not marked. They serve the attempts that
    // give a number or create approval rows, which act on a document still being worked on.
    const std::string freshIssue = this->issue("PO-MIX", "FILM", "1");
    const std::string freshReceipt = enter("Line", enter("Document", "FG", "PO-MIX"), "BAG", 1);
    const std::string freshInspection = enter("Inspect", receipt, 1);
    // Sys and LineNo as one text that fills two places in the argument list of MF_LbSlitting.
    const std::string label = show("select Sys || ', ' || LineNo from MF_LabelHdr order by LabelNo limit 1");

    // Turns a routine and a document number into a call by key: if the number's Sys were 65,
    // call("MF_UnPosting", number, "'IN'") would give select MF_UnPosting('MAIN', 65, 'IN'). The
    // key is looked up while the list is built, not when a login runs it. Further arguments must
    // come quoted as SQL.
    const auto call = [this](const char* routine, const std::string& number, const std::string& arguments = "") {
        return [routine, key = fmt::format("'MAIN', {}", sys(number)), arguments](const std::string&) {
            return fmt::format("select {}({}{})", routine, key, arguments.empty() ? "" : ", " + arguments);
        };
    };
    // Voided by IN_Void first, as the browse does.
    const auto voided = [this](const std::string& number) {
        // Both calls share the key through {0}. Without IN_Void in front, MF_INVoid answers
        // NotVoid for a document that is still valid, which is what the attempt on the made
        // receipt expects of ADMIN.
        return [key = fmt::format("'MAIN', {}", sys(number))](const std::string&) {
            return fmt::format("select MF_INVoid({0}) from (select IN_Void({0}, '')) voided", key);
        };
    };
    // For statements that read the same whoever runs them; the login is ignored.
    const auto plain = [](std::string statement) { return [statement](const std::string&) { return statement; }; };
    // The six leading arguments of the batch routines: a pair of dates and two pairs of text
    // bounds, all set wide. How much a batch finds does not matter here, as only the right is
    // being tested.
    const std::string range = "date '2000-01-01', date '2100-01-01', 'A', 'ZZZZ', 'A', 'ZZZZ'";
    // The login is passed to the routine as the approver, so each login approves in its own name.
    // `rest` must start with its own comma, as in ", 20, 0", because it follows the last argument
    // directly.
    const auto approveAll = [](const char* routine, const char* ranges, const char* rest = "") {
        return [=](const std::string& login) {
            return fmt::format("select {}({}, '{}', current_date, '', 1{})", routine, ranges, login, rest);
        };
    };
    // Shared by five of the six ApproveAll routines. MF_INIIS_ApproveAll takes just the pair 1,
    // 999 and gets its own text.
    const char* inventoryRanges = "'MAIN', 'NORTH', 'PACK', 'TRADE', 1, 999";
    // The document is found and its approver rows are added once, when the lambda captures the
    // statement. What is left for each login is to append its quoted name.
    const auto approve = [this](const std::string& kind, const std::string& which) {
        return [statement = awaitingEveryone(kind, which)](const std::string& login) {
            return statement + literal(login);
        };
    };
    // The order stands for both ends of the range, so a single order is touched. Mode 1 closes and
    // mode 0 reopens, and the map treats closing with `ignore` set as a kind of its own.
    const auto closing = [](const char* order, int mode, int ignore) {
        return [=](const std::string& login) {
            return fmt::format("select MF_ClosePO('A', 'Z', '{0}', '{0}', {1}, current_date, {2}, '{3}')", order, mode,
                               ignore, login);
        };
    };

    // The two usual lists of refused logins. Ordinary posting is open to ADMIN, MANAGER and CLERK,
    // while the batches, transfers, orders and closings below also refuse CLERK.
    const std::string poster = "FOREMAN VIEWER";
    const std::string monthEnd = "CLERK FOREMAN VIEWER";
    // The entries are evaluated from top to bottom while the vector is built, and several of them
    // enter new documents as they go. Those documents exist before the first login tries anything,
    // and every login meets the same ones.
    const std::vector<Attempt> attempts = {
        {"MF_Posting", "Issue", call("MF_Posting", issue, "'DAILY'"), poster},
        {"MF_Posting", "Receipt", call("MF_Posting", receipt, "'DAILY'"), poster},
        {"MF_Posting", "Inspection", call("MF_Posting", inspection, "'DAILY'"), poster},
        {"MF_Posting", "Transfer", call("MF_Posting", transfer, "'DAILY'"), monthEnd},
        {"MF_HAPosting", "", call("MF_HAPosting", approvedHours, "'DAILY'"), poster},
        {"MF_OrderPosting", "", call("MF_OrderPosting", "PO-CLOSED", "'DAILY'"), monthEnd},
        {"MF_UnPosting", "Issue", call("MF_UnPosting", postedIssue, "'IN'"), poster},
        {"MF_UnPosting", "Receipt",
         call("MF_UnPosting", show("select TrNo from INTransHdr where OrderNo = 'PO-CLOSED' and TransCode = 5"),
              "'IN'"),
         poster},
        {"MF_UnPosting", "Inspection", call("MF_UnPosting", postedInspection, "'IN'"), poster},
        {"MF_UnPosting", "Transfer", call("MF_UnPosting", postedTransfer, "'IN'"), monthEnd},
        {"MF_UnPosting", "Hours", call("MF_UnPosting", postedHours, "'HA'"), poster},
        {"MF_UnPosting", "Order", call("MF_UnPosting", "PO-POSTED", "'ORD'"), monthEnd},

        {"MF_BatchPostDC", "", plain(fmt::format("select MF_BatchPostDC({}, 'DAILY', 6)", range)), monthEnd},
        {"MF_BatchPostTransfer", "", plain(fmt::format("select MF_BatchPostTransfer({}, 'DAILY', '')", range)),
         monthEnd},
        {"MF_BatchPostHoursAcc", "", plain(fmt::format("select MF_BatchPostHoursAcc({}, 'DAILY')", range)), monthEnd},
        {"MF_BatchPostProdOrder", "", plain(fmt::format("select MF_BatchPostProdOrder({}, 'DAILY')", range)), monthEnd},
        {"MF_BatchUnPostDC", "", plain(fmt::format("select MF_BatchUnPostDC({}, 6)", range)), monthEnd},
        {"MF_BatchUnpostTransfer", "", plain(fmt::format("select MF_BatchUnpostTransfer({}, '')", range)), monthEnd},
        {"MF_BatchUnPostHoursAcc", "", plain(fmt::format("select MF_BatchUnPostHoursAcc({})", range)), monthEnd},
        {"MF_BatchUnPostProdOrder", "", plain(fmt::format("select MF_BatchUnPostProdOrder({})", range)), monthEnd},

        {"IN_Void", "Issue", call("IN_Void", this->issue("PO-MIX", "FILM", "1"), "''"), "VIEWER"},
        {"IN_Void", "Receipt", call("IN_Void", enter("Document", "FG", "PO-MIX"), "''"), "VIEWER"},
        {"IN_Void", "Inspection", call("IN_Void", enter("Inspect", receipt, 1), "''"), "VIEWER"},
        // What machine usage made is voided with it.
        {"IN_Void", "Made", call("IN_Void", madeReceipt, "''"), "VIEWER", "MadeByMachineUsage"},
        {"MF_INVoid", "Issue", voided(this->issue("PO-MIX", "FILM", "1")), "VIEWER"},
        {"MF_INVoid", "Receipt", voided(enter("Document", "FG", "PO-MIX")), "VIEWER"},
        {"MF_INVoid", "Inspection", voided(enter("Inspect", receipt, 1)), "VIEWER"},
        {"MF_INVoid", "Made", call("MF_INVoid", madeReceipt), "VIEWER", "NotVoid"},
        {"MF_HAVoid", "", call("MF_HAVoid", hours), "VIEWER"},
        {"MF_HAVoid", "Made", call("MF_HAVoid", madeHours), "VIEWER", "MadeByMachineUsage"},
        {"MF_MCHVoid", "", call("MF_MCHVoid", usage, "''"), "VIEWER"},
        {"MF_MCHChangeTrno", "", call("MF_MCHChangeTrno", usage, "'MU-RENUMBERED'"), "CLERK FOREMAN VIEWER"},
        {"MF_ChangeLotRef", "", call("MF_ChangeLotRef", lotReceipt, lot + ", 'Ref', 'Checked', null"), "VIEWER"},

        {"MF_ClosePO", "Close", closing("PO-DONE", 1, 0), monthEnd},
        {"MF_ClosePO", "Ignore", closing("PO-DONE", 1, 1), monthEnd},
        {"MF_ClosePO", "Reopen", closing("PO-CLOSED", 0, 0), monthEnd},
        {"MF_OrderVarianceAllocation", "", plain("select MF_OrderVarianceAllocation(2)"), monthEnd},
        {"MF_VarAllocationPost", "", plain("select MF_VarAllocationPost('MAIN', 'TRADE', 2, 'MFVAR', 'DAILY')"),
         monthEnd},
        {"MF_VarAllocationUnPost", "",
         plain("select MF_VarAllocationUnPost(2) "
               "from (select MF_VarAllocationPost('MAIN', 'TRADE', 2, 'MFVAR', 'DAILY')) posted"),
         monthEnd},
        {"MF_RecalcOrderAct", "", plain("select MF_RecalcOrderAct(localtimestamp, 1, 'PO-MIX')"), monthEnd},

        {"MF_IN_ApproveAll", "", approveAll("MF_IN_ApproveAll", inventoryRanges, ", 20, 0"), "VIEWER"},
        {"MF_PR_ApproveAll", "", approveAll("MF_PR_ApproveAll", inventoryRanges), "VIEWER"},
        {"MF_PO_ApproveAll", "", approveAll("MF_PO_ApproveAll", inventoryRanges), "VIEWER"},
        {"MF_HA_ApproveAll", "", approveAll("MF_HA_ApproveAll", inventoryRanges), "VIEWER"},
        {"MF_MCH_ApproveAll", "", approveAll("MF_MCH_ApproveAll", inventoryRanges), "VIEWER"},
        {"MF_INIIS_ApproveAll", "", approveAll("MF_INIIS_ApproveAll", "1, 999"), "VIEWER"},
        {"MF_MCHApproveImpact", "MachineUsage", call("MF_MCHApproveImpact", approvedUsage, "''"), "VIEWER"},

        {"approve", "Issue", approve("IN", "InventoryKind(d.SiteID, d.Sys) = 'Issue'"), "VIEWER"},
        {"approve", "Receipt", approve("IN", "InventoryKind(d.SiteID, d.Sys) = 'Receipt'"), "VIEWER"},
        {"approve", "Inspection",
         [statement = everyoneApproves("IN", "MAIN", sys(enter("Inspect", receipt, 1)))](const std::string& login) {
             // Uses an inspection entered for this attempt instead of looking for a waiting one,
             // so it calls everyoneApproves directly and needs no approval of MANAGER to be
             // pending.
             return statement + literal(login);
         },
         "VIEWER"},
        {"approve", "Transfer", approve("IN", "InventoryKind(d.SiteID, d.Sys) = 'Transfer'"), "VIEWER"},
        {"approve", "Request", approve("MFR", "true"), "VIEWER"},
        {"approve", "Order", approve("MFO", "true"), "VIEWER"},
        {"approve", "Hours", approve("MFH", "true"), "VIEWER"},
        {"approve", "MachineUsage", approve("MFM", "true"), "VIEWER"},
        {"approve", "Sheet", approve("INI", "true"), "VIEWER"},

        {"INGetNewTrNo", "Issue", plain(fmt::format("select INGetNewTrNo('IMQ', 2, 'MAIN', {})", sys(freshIssue))),
         "VIEWER"},
        {"INGetNewTrNo", "Receipt", plain(fmt::format("select INGetNewTrNo('FG', 2, 'MAIN', {})", sys(freshReceipt))),
         "VIEWER"},
        {"INGetNewTrNo", "Inspection", plain("select INGetNewTrNo('QI', 2)"), "VIEWER"},
        {"GetNewMFNo", "Hours", plain("select GetNewMFNo('HA', 2)"), "VIEWER"},
        {"GetNewMFNo", "MachineUsage", plain(fmt::format("select GetNewMFNo('MS', 2, 'MAIN', {})", sys(usage))),
         "VIEWER"},
        {"INCreate_INTransHdr_Approval", "Issue", call("INCreate_INTransHdr_Approval", freshIssue, "'SH', 0"),
         "VIEWER"},
        {"INCreate_INTransHdr_Approval", "Receipt", call("INCreate_INTransHdr_Approval", freshReceipt, "'SH', 0"),
         "VIEWER"},
        {"INCreate_INTransHdr_Approval", "Inspection", call("INCreate_INTransHdr_Approval", freshInspection, "'SH', 0"),
         "VIEWER"},
        {"MF_CreateHATransHdrApproval", "", call("MF_CreateHATransHdrApproval", hours, "'SH'"), "VIEWER"},
        {"MF_CreateMCHTransHdrApproval", "", call("MF_CreateMCHTransHdrApproval", usage, "'SH'"), "VIEWER"},
        {"HoldDocument", "Issue", plain(fmt::format("select HoldDocument('IN', 'MAIN', {})", sys(issue))), "VIEWER"},
        {"HoldDocument", "Receipt", plain(fmt::format("select HoldDocument('IN', 'MAIN', {})", sys(receipt))),
         "VIEWER"},
        {"HoldDocument", "Inspection", plain(fmt::format("select HoldDocument('IN', 'MAIN', {})", sys(inspection))),
         "VIEWER"},
        {"HoldDocument", "Hours", plain(fmt::format("select HoldDocument('MFH', 'MAIN', {})", sys(hours))), "VIEWER"},
        {"HoldDocument", "MachineUsage", plain(fmt::format("select HoldDocument('MFM', 'MAIN', {})", sys(usage))),
         "VIEWER"},
        {"QZ_MarkPrinted", "Issue", plain(fmt::format("select QZ_MarkPrinted('IN', 'MAIN', {})", sys(issue))),
         "VIEWER"},
        {"QZ_MarkPrinted", "Receipt", plain(fmt::format("select QZ_MarkPrinted('IN', 'MAIN', {})", sys(receipt))),
         "VIEWER"},
        {"QZ_MarkPrinted", "Inspection", plain(fmt::format("select QZ_MarkPrinted('IN', 'MAIN', {})", sys(inspection))),
         "VIEWER"},
        {"QZ_MarkPrinted", "Hours", plain(fmt::format("select QZ_MarkPrinted('MFH', 'MAIN', {})", sys(hours))),
         "VIEWER"},
        {"QZ_MarkPrinted", "MachineUsage", plain(fmt::format("select QZ_MarkPrinted('MFM', 'MAIN', {})", sys(usage))),
         "VIEWER"},
        {"MF_InsStartTimeMCH", "", call("MF_InsStartTimeMCH", usage, "1"), "VIEWER"},
        {"HoldOrderForLine", "", call("HoldOrderForLine", usage, "1, 'PO-BAGS'"), "VIEWER"},
        {"MF_MCHinsertIN", "", call("MF_MCHinsertIN", usage, "1, '', '', 0"), "VIEWER"},
        {"MF_UpdateMchUsed", "", call("MF_UpdateMchUsed", usage), "VIEWER"},
        // Only an approver of the issue accepts it beyond the plan.
        {"MF_ItemQtyIssueAppException", "", call("MF_ItemQtyIssueAppException", issue, "'PO-MIX', '', 'Spilt'"),
         "VIEWER"},
        {"MF_LbSlitting", "", plain(fmt::format("select MF_LbSlitting('MAIN', {}, 'A', 'B', 1, 2, 1, '')", label)),
         "VIEWER"},
    };

    // Every action of the map is tried, and nothing else.
    std::set<std::string> tried;
    // A set, because only the presence of an action and kind counts and the order of the list is
    // free.
    for (const Attempt& attempt : attempts)
        tried.insert(attempt.action + " " + attempt.kind);
    std::set<std::string> mapped;
    // The pattern leaves out the table writes, such as "change new document", "insert line" and
    // "renumber", which the test of direct SQL covers. "approve" does not match it and so belongs
    // here.
    const Rows actions = db.run("select distinct Action || ' ' || Kind from GuardedAction where Action !~ ?", kWrites);
    for (int row = 0; row < actions.size(); ++row)
        mapped.insert(actions.at(row, 0).text());
    // Fails in both directions: for a row of the map that nobody tries, and for an attempt that
    // the map does not know.
    EXPECT_EQ(tried, mapped);

    expectRefusals(attempts);
}

// Changes masks while the sessions stay open, and checks that unknown routines and unknown uses
// are refused instead of let through.
TEST_F(Rights, TheServerReadsTheMasksAtEveryCallAndRefusesWhatTheMapLacks) {
    // The same connection is used before and after the grants below. A session that kept its
    // rights from when it connected would still be refused at the second try.
    Connection& clerk = as("CLERK");
    // One statement serves both tries. The first is refused and leaves the issue unvoided, so the
    // second one can succeed on it.
    const Sql voiding = on("IN_Void", issue("PO-MIX", "FILM", "1"), "");
    grant("CLERK", "TMaterialIssue", 1);
    EXPECT_EQ(refusal(clerk, voiding), "NoRight");
    // Compares only the beginning of the message, the part built from the first argument.
    EXPECT_THAT(sql.text("select format(Message, 'void material issues', 'x') from Refusal where Name = 'NoRight'"),
                testing::StartsWith("You may not void material issues."));
    // The mask goes from 1 to 257. Bit 8 is the sole difference between the two, and it turns the
    // refusal into success.
    grant("CLERK", "TMaterialIssue", 1 | 1 << 8);
    EXPECT_EQ(refusal(clerk, voiding), "");

    // "Restrict" rights take away, except from a supervisor; Change No also needs the group CHANGENO.
    const auto close = [](int ignore) {
        // Closes the single order PO-DONE. The argument that varies is `ignore`, which is 1 in
        // both calls below.
        return Sql("select MF_ClosePO('A', 'Z', 'PO-DONE', 'PO-DONE', 1, current_date, ?, '')", ignore);
    };
    // Both logins get the same mask, so the different outcomes below come from ADMIN being a
    // supervisor and not from the bits.
    for (const char* login : {"FOREMAN", "ADMIN"})
        grant(login, "PClosePO", 0b11);
    EXPECT_EQ(refusal(as("FOREMAN"), close(1)), "NoRight");
    EXPECT_EQ(refusal(as("ADMIN"), close(1)), "");
    const Sql renumber = on("MF_MCHChangeTrno", produce("BAG1", "PO-BAGS", 20, 10), "MU-RENUMBERED");
    // Here a set bit takes something away: with bit 14 set MANAGER may not renumber, and with the
    // mask at 0 it may. Clearing a mask is therefore not the same as withdrawing every right.
    grant("MANAGER", "TMachineUsed", 1 << 14);
    EXPECT_EQ(refusal(as("MANAGER"), renumber), "NoRight");
    grant("MANAGER", "TMachineUsed", 0);
    EXPECT_EQ(refusal(as("MANAGER"), renumber), "");

    // A name missing from the map counts as refused, so a routine whose row was forgotten fails
    // closed. The next line checks the same for a known routine with an unknown use.
    EXPECT_EQ(refusal(clerk, "select RequireRight('MF_NoSuchRoutine')"), "NoRight");
    EXPECT_EQ(refusal(clerk, "select RequireRight('MF_ClosePO', 'NoSuchUse')"), "NoRight");
    // Returns the full text of the error, where `refusal` gives its short name. An empty text
    // means that the statement went through.
    const auto words = [&](const Sql& statement) -> std::string {
        try {
            clerk.run(statement);
            return "";
        } catch (const SqlError& error) {
            return error.what();
        }
    };
    EXPECT_THAT(words(Sql("select RequireRight('MF_ClosePO', 'NoSuchUse')")), testing::HasSubstr("No right allows it."))
        << "rather than naming an empty right";
}

// Tries inserts, updates and deletes on the tables themselves, past the routines, for headers and
// lines of five kinds of document. The triggers or grants must refuse them just as the routines
// would be refused.
TEST_F(Rights, ALoginWritesDocumentsBySqlOnlyWithTheRightsThatItsWindowsNeed) {
    // Samples of every kind, their final numbers given, and copies still being entered.
    const std::string receipt = show("select TrNo from INTransHdr where OrderNo = 'PO-DONE' and TransCode = 5");
    // Maps each kind to its header table and the Sys of a sample. Three kinds share INTransHdr, so
    // the kind cannot be told from the table alone.
    const std::map<std::string, std::pair<std::string, int>> documents = {
        {"Issue", {"INTransHdr", sys(issue("PO-MIX", "FILM", "1"))}},
        {"Receipt", {"INTransHdr", sys(enter("Line", enter("Document", "FG", "PO-MIX"), "BAG", 1))}},
        {"Inspection", {"INTransHdr", sys(enter("Inspect", receipt, 1))}},
        {"Hours",
         {"MF_HATransHdr", sql.integer("select min(Sys) from MF_HATransHdr where Approved = 0 and Void_ = 0")}},
        {"MachineUsage", {"MF_MCHTransHdr", sys(produce("BAG1", "PO-BAGS", 20, 10))}},
    };
    // Expects one of the three header tables above; whatever is neither of the first two counts as
    // machine usage.
    const auto lines = [](const std::string& header) {
        return header == "INTransHdr" ? "INTransDtl" : header == "MF_HATransHdr" ? "MF_HATransDtl" : "MF_MCHTransDtl";
    };
    // What a login may write of a table, but for the key that the database gives.
    const auto columns = [this](const std::string& table) {
        // Builds a column list from the catalogue, so new columns are copied without a change
        // here. System columns have attnum below 1, dropped ones stay listed until filtered, and
        // the names compared are in lower case because Postgres folds unquoted names. The grants
        // of CLERK decide the list for all logins.
        return db
            .run("select string_agg(quote_ident(attname), ', ') from pg_attribute "
                 "where attrelid = ('DBA.' || ?)::regclass and attnum > 0 and not attisdropped "
                 "and has_column_privilege('CLERK', attrelid, attnum, 'INSERT') "
                 "and attname not in ('sys', 'trno', 'lineno')",
                 table)
            .first()
            .text();
    };
    // A new header like the sample, with a provisional number. Machine usage is kept apart by its machine and shift.
    const auto copy = [&](const std::string& table, const std::string& key, const char* shift) {
        // Written out in full because a plain copy would have the same machine and shift as its
        // sample. The caller picks the shift: 3 for the copy that is kept, 2 for the insert that
        // is tried, so those two do not collide either.
        if (table == "MF_MCHTransHdr")
            return fmt::format("insert into MF_MCHTransHdr (SiteID, PeriodID, EntityID, TrType, TrDate, TrTime, McID, "
                               "Shift, Labor, Added_by) values ('MAIN', 2, 'PACK', 'MS', current_date, '00:00', "
                               "'SLT1', '{}', 'OPER', 'FOREMAN')",
                               shift);
        const std::string names = columns(table);
        // The same list of names serves the insert and the select, which keeps the columns paired.
        // The key and number are not in it, so the database gives new ones.
        return fmt::format("insert into {0} ({1}) select {1} from {0} where {2}", table, names, key);
    };

    std::vector<Attempt> attempts;
    // Most writes are refused to VIEWER alone, hence the default. Where ADMIN should meet
    // something else than success, `otherwise` has to be set on the last attempt right after the
    // call.
    const auto add = [&](const char* action, const std::string& kind, std::string statement,
                         std::string refused = "VIEWER") {
        attempts.push_back({action, kind, [statement](const std::string&) { return statement; }, refused});
    };
    for (const auto& [kind, document] : documents) {
        const auto& [header, number] = document;
        const std::string key = fmt::format("(SiteID, Sys) = ('MAIN', {})", number);
        // Made by the owner and kept, so every login finds a header that still has its provisional
        // number. The map has separate actions for changing and deleting such a header and one
        // already numbered.
        const int fresh = db.run(Sql(std::string_view(copy(header, key, "3") + " returning Sys"))).first().integer();
        const std::string freshKey = fmt::format("(SiteID, Sys) = ('MAIN', {})", fresh);
        // Tried with shift 2, because the copy above already holds shift 3 for machine usage. The
        // other kinds ignore the shift.
        add("insert document", kind, copy(header, key, "2"));
        // Setting a column to itself alters no data of its own, yet it is an update to the server
        // and sets off the same checks.
        add("change document", kind, fmt::format("update {} set Changed_by = Changed_by where {}", header, key));
        add("change new document", kind,
            fmt::format("update {} set Changed_by = Changed_by where {}", header, freshKey));
        add("delete document", kind, fmt::format("delete from {} where {}", header, key));
        add("delete new document", kind, fmt::format("delete from {} where {}", header, freshKey));
        // Machine usage has no such action in the map; its number is changed through
        // MF_MCHChangeTrno, which the test of the routines tries.
        if (kind != "MachineUsage")
            add("renumber", kind, fmt::format("update {} set TrNo = 'RENUMBERED' where {}", header, key),
                "CLERK FOREMAN VIEWER");
        // A stored document's entity and date are fields of their own rights; the entity stays with the lines.
        add("change date of document", kind, fmt::format("update {} set TrDate = TrDate + 1 where {}", header, key));
        // The sample usage has lines, so ADMIN passes the check of the right and is then stopped
        // by the rule on the date.
        if (kind == "MachineUsage")
            attempts.back().otherwise = "HasLines";
        if (header == "INTransHdr") {
            // The subquery picks the lowest entity other than the document's own, so the value
            // really changes and the rule for entities with lines comes into play.
            add("change entity of document", kind,
                fmt::format(
                    "update {} set EntityID = (select min(EntityID) from QZENTITY where EntityID <> {}.EntityID) "
                    "where {}",
                    header, header, key));
            attempts.back().otherwise = "EntityHasLines";
        }
        // Gives only the key of the document. For ADMIN this has to succeed, so the remaining
        // columns must be filled or allowed empty by the database.
        add("insert line", kind,
            fmt::format("insert into {} (SiteID, Sys) values ('MAIN', {})", lines(header), number));
        add("change line", kind, fmt::format("update {} set Changed_by = Changed_by where {}", lines(header), key));
        add("delete line", kind, fmt::format("delete from {} where {}", lines(header), key));
    }
    std::set<std::string> tried;
    for (const Attempt& attempt : attempts)
        tried.insert(attempt.action + " " + attempt.kind);
    std::set<std::string> mapped;
    // The counterpart of the query in the test of the routines, with the pattern matched instead
    // of excluded. Between them the two tests cover the whole map, each row once.
    const Rows actions = db.run("select distinct Action || ' ' || Kind from GuardedAction where Action ~ ?", kWrites);
    for (int row = 0; row < actions.size(); ++row)
        mapped.insert(actions.at(row, 0).text());
    EXPECT_EQ(tried, mapped);

    expectRefusals(attempts);
}

// Completing a document, which gives the header being entered the counter's next number, is no renumbering; but
// nothing else makes a new number pass for that, whatever the client has set.
TEST_F(Rights, OnlyTheCounterCompletesTheDocumentThatItNumbers) {
    // CLERK may enter documents but not renumber them. Any update of TrNo that succeeds below must
    // therefore count as completing the document.
    Connection& clerk = as("CLERK");
    // A header that has its final number already, so every later attempt to give it another one
    // has to fail.
    const int numbered = sys(issue("PO-MIX", "FILM", "1"));
    // A plain update of TrNo, as any client could send it. The result is empty on success and
    // otherwise the name of the refusal.
    const auto renumber = [&](int document, const std::string& number) {
        return refusal(clerk,
                       Sql("update INTransHdr set TrNo = ? where (SiteID, Sys) = ('MAIN', ?)", number, document));
    };
    // Copies only what a header needs and no TrNo, so the new one starts with a provisional
    // number. CLERK enters it over its own connection.
    const auto fresh = [&] {
        return clerk
            .run("insert into INTransHdr (SiteID, PeriodID, EntityID, TrType, TransCode, Mf, TrDate) "
                 "select SiteID, PeriodID, EntityID, TrType, TransCode, Mf, TrDate from INTransHdr "
                 "where Sys = ? returning Sys",
                 numbered)
            .first()
            .integer();
    };
    // Passing the site and Sys ties the number to that one header. The checks below depend on this
    // tie.
    const auto next = [&](int document) {
        return clerk.run("select INGetNewTrNo('IMQ', 2, 'MAIN', ?)", document).first().text();
    };
    {
        // Keeps asking the counter and updating the header in one transaction, which is what makes
        // the number count as given. It also undoes all that the block enters.
        const Transaction completing(clerk);
        const int entered = fresh();
        // The argument is evaluated first, so the counter gives its number before the update is
        // sent.
        EXPECT_EQ(renumber(entered, next(entered)), "");
        // Typed by hand under another type first.
        const int typed = fresh();
        // A header that still has a provisional number takes a number typed by hand, and may then
        // still exchange it for the counter's, as the next line shows.
        EXPECT_EQ(renumber(typed, "HAND-1"), "");
        EXPECT_EQ(renumber(typed, next(typed)), "");
        EXPECT_EQ(renumber(typed, next(typed)), "NoRight") << "its number is the counter's already";
        EXPECT_EQ(renumber(numbered, next(entered)), "NoRight") << "given to another header";
        // Asking the counter on behalf of a finished document does not help: the number is tied to
        // the right header, but that header is no longer being entered.
        EXPECT_EQ(renumber(numbered, next(numbered)), "NoRight");
        // Asked without a site and Sys, the counter gives a number that is tied to no header, so
        // it completes none.
        EXPECT_EQ(renumber(numbered, clerk.run("select INGetNewTrNo('IMQ', 2)").first().text()), "NoRight");
    }
    // One value has the look of a final number and the other of a provisional one, and neither may
    // pass.
    for (const char* forged : {"IMQ2612888888", ":80"}) {
        const Transaction forging(clerk);
        // The third argument makes the setting last until the transaction ends, so it would be in
        // force when the update runs. The guard must not take the bare setting as proof that the
        // counter gave the number.
        clerk.run("select set_config('korva.given_number', ?, true)", forged);
        EXPECT_EQ(renumber(numbered, forged), "NoRight") << forged;
    }
    // A number given in a transaction that has ended completes nothing.
    const int typed = fresh();
    EXPECT_EQ(renumber(typed, "HAND-2"), "");
    // Outside a Transaction every statement is a transaction of its own, so the one that gave this
    // number has ended before the update begins.
    const std::string given = next(typed);
    EXPECT_EQ(renumber(typed, given), "NoRight");
}

// A document whose number looks provisional passes for one still being entered, which whoever may enter documents may
// delete: so a renumbering, by a login that may renumber, gives a final number.
TEST_F(Rights, ARenumberingCannotMakeADocumentPassForANewOne) {
    // The key of the rights mask, the header table and the Sys of a document that has its final
    // number.
    const std::vector<std::tuple<const char*, const char*, int>> documents = {
        {"TMaterialIssue", "INTransHdr", sys(issue("PO-MIX", "FILM", "1"))},
        {"THoursAccounting", "MF_HATransHdr",
         sql.integer("select min(Sys) from MF_HATransHdr where Approved = 0 and Void_ = 0")},
    };
    Connection& manager = as("MANAGER");
    for (const auto& [key, table, document] : documents) {
        // Sets the lowest three bits. That is enough to renumber for a login in the group
        // CHANGENO, but not to delete a finished document, as the refusal of the delete below
        // shows.
        grant("MANAGER", key, 0b111);
        const std::string where = fmt::format("where (SiteID, Sys) = ('MAIN', {})", document);
        const auto renumber = [&](const std::string& number) {
            return refusal(manager,
                           Sql(std::string_view(fmt::format("update {} set TrNo = '{}' {}", table, number, where))));
        };
        // The refusal is NumberMalformed and not NoRight: the login may renumber, but not to a
        // number with a leading colon or to an empty one.
        for (const char* provisional : {":80", ""})
            EXPECT_EQ(renumber(provisional), "NumberMalformed") << table << " to '" << provisional << "'";
        // After the two failed updates the document still has its final number, so deleting it
        // asks for the right to delete finished documents, which the mask lacks.
        EXPECT_EQ(refusal(manager, Sql(std::string_view(fmt::format("delete from {} {}", table, where)))), "NoRight")
            << table;
        EXPECT_EQ(renumber("RENUMBERED-1"), "") << table << ": a final number is still given";
    }
    // Whoever may not renumber is told what it takes.
    try {
        // Must throw. If the update goes through, the next line reports it, since no assertion in
        // the handler would be reached.
        as("CLERK").run("update INTransHdr set TrNo = 'RENUMBERED-2' where (SiteID, Sys) = ('MAIN', ?)",
                        std::get<2>(documents[0]));
        ADD_FAILURE() << "CLERK renumbered";
    } catch (const SqlError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("It needs the group CHANGENO, without the right"));
    }
}

TEST_F(Rights, ALotIsWrittenUnderTheRightsOfItsLine) {
    // Its line takes its quantity from it.
    const Sql lot("update INTransLot set QT = QT where LotID = 'PO-LOTS'");
    // The viewer writes hours, so that the server lets it write the tables and the guard has the say.
    grant("VIEWER", "THoursAccounting", 0b11);
    // VIEWER now passes the grants of the server, so the answer is the guard's NoRight and not
    // 42501. Rights on hours do not carry over to the lot of a receipt, while CLERK has the right
    // to that line.
    EXPECT_EQ(refusal(as("VIEWER"), lot), "NoRight");
    EXPECT_EQ(refusal(as("CLERK"), lot), "");
}

// A routine that only reads is declared so, and the server then refuses it any write. Every other routine that a
// login may call asks its right through the map, or is listed with the reason why it needs none.
TEST_F(Rights, EveryRoutineThatALoginMayCallAndThatWritesAsksTheMap) {
    // Lists volatile functions that the login group may execute and that are in neither table.
    // Postgres lets functions declared stable or immutable run no writing commands, which is why
    // those need no entry. Names are lowered because proname holds unquoted names in lower case.
    const Rows unguarded =
        db.run("select p.oid::regprocedure::text from pg_proc p "
               "where p.pronamespace = 'dba'::regnamespace and p.provolatile = 'v' "
               "and has_function_privilege((select Name from LoginGroup), p.oid, 'execute') "
               "and not exists (select from GuardedAction where lower(Action) = p.proname) "
               "and not exists (select from UnguardedRoutine where lower(Name) = p.proname) order by 1");
    // Collected as signatures, so a failure prints which routines lack an entry instead of a mere
    // count.
    std::vector<std::string> names;
    for (int row = 0; row < unguarded.size(); ++row)
        names.push_back(unguarded.at(row, 0).text());
    EXPECT_THAT(names, testing::IsEmpty());
    // The opposite check: an exception whose routine has been renamed or dropped must leave the
    // list, or it would excuse a later routine of the same name.
    EXPECT_EQ(show("select Name from UnguardedRoutine u where not exists (select from pg_proc "
                   "where pronamespace = 'dba'::regnamespace and proname = lower(u.Name))"),
              "");
}

TEST_F(Rights, WhoDidItIsTheLoginAtWork) {
    // Names that a login writes become its own, whatever it writes.
    const std::vector<std::pair<const char*, std::string>> headers = {
        {"INTransHdr", fmt::format("Sys = {}", sys(issue("PO-MIX", "FILM", "1")))},
        {"MF_HATransHdr", "Sys = (select min(Sys) from MF_HATransHdr where Approved = 0 and Void_ = 0)"},
        {"MF_MCHTransHdr", fmt::format("Sys = {}", sys(produce("BAG1", "PO-BAGS", 20, 10)))},
    };
    // Reads Added_by first, then lets FOREMAN write a false name into both columns. Added_by must
    // keep its old value and Changed_by must become FOREMAN.
    for (const auto& [table, key] : headers) {
        const std::string added = show(fmt::format("select Added_by from {} where {}", table, key));
        as("FOREMAN").run(Sql(std::string_view(
            fmt::format("update {} set Added_by = 'FORGED', Changed_by = 'FORGED' where {}", table, key))));
        EXPECT_EQ(show(fmt::format("select Added_by, Changed_by from {} where {}", table, key)), added + " FOREMAN")
            << table;
    }
    // CLERK claims to be FOREMAN in one column and leaves the other blank. Both must end up as
    // CLERK, as the session's login is what counts.
    const int entered =
        as("CLERK")
            .run("insert into MF_MCHTransHdr (SiteID, PeriodID, EntityID, TrType, TrDate, TrTime, McID, "
                 "Shift, Labor, Added_by, Changed_by) values ('MAIN', 2, 'PACK', 'MS', current_date, "
                 "'00:00', 'SLT1', '2', 'OPER', 'FOREMAN', '') returning Sys")
            .first()
            .integer();
    EXPECT_EQ(show("select Added_by, Changed_by from MF_MCHTransHdr where Sys = ?", entered), "CLERK CLERK")
        << "never a blank";
    // Whichever columns a write names, and whether it names a name at all.
    const std::string line = fmt::format("Sys = {}", sys("HA2612000007"));
    // Covers two headers and the lines of an hours document, so the stamping is checked on line
    // tables as well.
    for (const auto& [table, key] :
         std::vector<std::pair<std::string, std::string>>{{"MF_MCHTransHdr", fmt::format("Sys = {}", entered)},
                                                          {"INTransHdr", std::get<1>(headers[0])},
                                                          {"MF_HATransDtl", line}}) {
        // This write does not mention Changed_by at all. The column written depends on the table,
        // as the line table gets a Remark and the headers a FooterNote.
        as("FOREMAN").run(Sql(std::string_view(fmt::format(
            "update {} set {} where {}", table, table == "MF_HATransDtl" ? "Remark = 'x'" : "FooterNote = 'x'", key))));
        // With `distinct`, a document of several lines gives one name only if all of them were
        // stamped.
        EXPECT_EQ(show(fmt::format("select distinct Changed_by from {} where {}", table, key)), "FOREMAN") << table;
        as("FOREMAN").run(Sql(std::string_view(fmt::format("update {} set Changed_by = '' where {}", table, key))));
        EXPECT_EQ(show(fmt::format("select distinct Changed_by from {} where {}", table, key)), "FOREMAN") << table;
    }

    // An approval is dated as it is marked, and only then.
    const std::string number = issue("PO-MIX", "FILM", "1");
    // Marks the approval and sends an old date along with it. The database must replace that date
    // with the current day.
    as("FOREMAN").run("update INTransHdrApproval set Approved = 1, ApprovedDate = date '1999-01-01' "
                      "where Sys = ? and ApproverID = 'FOREMAN'",
                      sys(number));
    const auto dated = [&] {
        return show("select ApprovedDate = current_date from INTransHdrApproval "
                    "where Sys = ? and ApproverID = 'FOREMAN'",
                    sys(number));
    };
    EXPECT_EQ(dated(), "t");
    // Changes the date alone, with the approval already marked. The date must stay as it was set
    // at marking.
    as("FOREMAN").run("update INTransHdrApproval set ApprovedDate = date '1999-01-01' "
                      "where Sys = ? and ApproverID = 'FOREMAN'",
                      sys(number));
    EXPECT_EQ(dated(), "t");
    // The plant's day, whatever zone the client is in: a day ahead of the plant's there, or a day behind.
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Niue"}) {
        // The mark is taken back first, because the date is set when Approved goes from 0 to 1.
        // Otherwise the second round would find the row marked already.
        Connection& foreman = as("FOREMAN");
        foreman.run("update INTransHdrApproval set Approved = 0 where Sys = ? and ApproverID = 'FOREMAN'", sys(number));
        // With false as the last argument the setting outlives the statement, so the marking below
        // runs under it. It has to be reset afterwards, as the connection serves later calls too.
        foreman.run("select set_config('timezone', ?, false)", zone);
        // The plant gets the opposite zone. Kiritimati is at UTC+14 and Niue at UTC-11, 25 hours
        // apart, so their dates differ at every hour: at noon UTC on the 10th it is the 11th in
        // one and still the 10th in the other. A date taken from the client's zone therefore
        // cannot pass by chance.
        db.run("update QZSetup set TimeZone = ?",
               zone == std::string("Pacific/Niue") ? "Pacific/Kiritimati" : "Pacific/Niue");
        foreman.run("update INTransHdrApproval set Approved = 1 where Sys = ? and ApproverID = 'FOREMAN'", sys(number));
        foreman.run("reset timezone");
        EXPECT_EQ(show("select ApprovedDate = (now() at time zone (select TimeZone from QZSetup))::date "
                       "from INTransHdrApproval where Sys = ? and ApproverID = 'FOREMAN'",
                       sys(number)),
                  "t")
            << zone;
    }

    // A login that takes on its group role is still itself in the log, which takes only a line's worth of text.
    Connection& viewer = as("VIEWER");
    // After this, current_user is the group while session_user is still VIEWER. The log has to go
    // by the latter, or the entries of all logins would look alike.
    viewer.run(Sql("set role ?", Sql::identifier(sql.text("select Name from LoginGroup"))));
    viewer.run("select QZInsert_QZExceptionLog(0, 'Looked', 'Test', 'Transaction', 'Issue')");
    EXPECT_EQ(show("select LoginID from QZExceptionLog where LogText = 'Looked'"), "VIEWER");
    // A text of 1001 characters is refused as a whole and leaves no line behind, which the count
    // for the next check relies on.
    EXPECT_EQ(refusal(viewer, Sql("select QZInsert_QZExceptionLog(0, repeat('x', 1001), 'Test', 'Transaction', "
                                  "'Issue')")),
              "LogTextTooLong");
    // Nor does the log take more than a day's worth of lines from one login.
    db.run("insert into QZExceptionLog (LoginID, Severity, LogText, Module, Category, DocumentName) "
           "select 'VIEWER', 0, 'Looked', 'Test', 'Transaction', 'Issue' from generate_series(2, 10000)");
    // VIEWER has one line from above and the series from 2 to 10000 adds 9999, which makes 10000.
    // This call would add the 10001st.
    EXPECT_EQ(refusal(viewer, Sql("select QZInsert_QZExceptionLog(0, 'Looked', 'Test', 'Transaction', 'Issue')")),
              "LogFull");
    // The limit is counted for each login, so a full day of one does not silence another.
    EXPECT_EQ(refusal(as("CLERK"), Sql("select QZInsert_QZExceptionLog(0, 'Looked', 'Test', 'Transaction', 'Issue')")),
              "");
    // Puts the connection back to its own role.
    viewer.run("reset role");
}

// Only a login whose rights write anything may lock the tables that the windows write, or their rows, on which
// everybody else would wait.
TEST_F(Rights, AReaderTakesNoLockThatOthersWaitFor) {
    Connection& viewer = as("VIEWER");
    // A table lock, row locks of two strengths, a lock on a master table, and a delete, which
    // locks its rows too. The order matters, since the outcomes are compared as one text.
    const std::vector<Sql> locks = {
        Sql("lock table INTransHdr in exclusive mode"),
        Sql("select from INTransHdr where TrNo = 'IMQ2612000001' for update"),
        Sql("select from MF_MCHTransDtl for share"),
        Sql("select from SEC for update"),
        Sql("delete from INTransHdr where TrNo = 'IMQ2612000001'"),
    };
    const auto outcomes = [&] {
        std::string all;
        for (const Sql& lock : locks) {
            // Needed for more than undoing: Postgres accepts LOCK TABLE only inside a transaction
            // block. It also releases each lock before the next statement.
            const Transaction undone(viewer);
            all += refusal(viewer, lock) + ";";
        }
        return all;
    };
    // 42501 is the server's code for insufficient privilege, so the grants refuse all five before
    // any guard runs.
    EXPECT_EQ(outcomes(), "42501;42501;42501;42501;42501;");
    // VIEWER may call this routine, so here the refusal comes from the map and reads NoRight.
    EXPECT_EQ(refusal(viewer, Sql("select HoldDocument('IN', 'MAIN', ?)", sys("IMQ2612000001"))), "NoRight");

    // Nor, whatever its rights, the locks under which stock moves and documents are held, nor anything else that the
    // whole server shares.
    for (const char* login : {"VIEWER", "CLERK", "ADMIN"}) {
        // Even ADMIN gets 42501, as none of these abilities depends on the rights table. A login
        // that could take an advisory lock directly could block documents or stock without any
        // routine knowing.
        for (const char* statement :
             {"select pg_advisory_lock(hashtext('FILM'), hashtext('FLOOR'))",
              "select pg_try_advisory_xact_lock(hashtext('IN MAIN'), 65)", "select pg_advisory_lock_shared(1)",
              "select lo_from_bytea(0, 'x')", "create temporary table Mine ()"}) {
            const Transaction undone(as(login));
            EXPECT_EQ(refusal(as(login), Sql(std::string_view(statement))), "42501") << login << ": " << statement;
        }
    }
    // The routines take them for the login.
    {
        // Stays open while MANAGER asks for the same document, because the hold lasts no longer
        // than the transaction that took it.
        const Transaction held(as("CLERK"));
        EXPECT_EQ(refusal(as("CLERK"), Sql("select HoldDocument('IN', 'MAIN', ?)", sys("FG2612000006"))), "");
        // The second caller gets a sentence naming the holder instead of waiting or failing, so
        // the result is read as text and not as a refusal.
        EXPECT_THAT(as("MANAGER").run("select HoldDocument('IN', 'MAIN', ?)", sys("FG2612000006")).first().text(),
                    testing::HasSubstr("is being changed by CLERK on another workstation since "));
    }

    // The writers follow the rights table.
    grant("VIEWER", "TMaterialIssue", 0b111);
    // With a right to write, the four locks pass. The delete now reaches the guard, which answers
    // NoRight because the mask does not cover deleting. Going back to mask 1 withdraws the grants
    // again, on the same open connection.
    EXPECT_EQ(outcomes(), ";;;;NoRight;");
    grant("VIEWER", "TMaterialIssue", 1);
    EXPECT_EQ(outcomes(), "42501;42501;42501;42501;42501;");
}

// A login's sessions give up on a lock, a long statement and an idle transaction of themselves. A careless client may
// lift those, but not the bound on temporary files, which the whole server's disk answers for.
TEST_F(Rights, AddLoginBoundsTheLoginsSessions) {
    // The variable KORVA_TEST_SERVER must be set, as a std::string cannot be built from a null
    // pointer. It holds the connection settings without a database name.
    const std::string other = std::string(std::getenv("KORVA_TEST_SERVER")) + " dbname=korvaother";
    // Roles are shared by all databases of the server, so the process number keeps parallel runs
    // apart. The remainder holds the name to at most 11 characters; one of 13 is refused as
    // malformed in the next test.
    const std::string login = fmt::format("BOUNDED{}", getpid() % 10000);
    Connection(other, "korva").run("select DBA.AddLogin(?, 'Bo Unded')", login);
    // These three settings are stored with the role and apply when a session starts. The limit on
    // temporary files is not among them, but the session below does have it.
    EXPECT_EQ(show("select array_to_string(rolconfig, ' ') from pg_roles where rolname = ?", login),
              "lock_timeout=5s statement_timeout=30min idle_in_transaction_session_timeout=4h");
    {
        Connection session(other, login);
        // Asks a real session of the login, which shows that the settings take effect and not just
        // that they are recorded.
        EXPECT_EQ(ScratchCursor(session).text("select concat_ws(' ', current_setting('lock_timeout'), "
                                              "current_setting('statement_timeout'), "
                                              "current_setting('idle_in_transaction_session_timeout'), "
                                              "current_setting('temp_file_limit'))"),
                  "5s 30min 4h 4GB");
        // Postgres reserves this setting for superusers and those granted it, whereas the next
        // line shows that a login may lift its own statement timeout.
        EXPECT_EQ(refusal(session, Sql("set temp_file_limit = -1")), "42501");
        EXPECT_EQ(refusal(session, Sql("set statement_timeout = 0")), "");
    }
    // The session above has closed with its block. The user's row goes first and the role after
    // it, since dropping a role does not touch the table.
    Connection(other, "korva").run("delete from DBA.QZUsers where LoginID = ?", login);
    db.run(Sql("drop role ?", Sql::identifier(login)));
}

TEST_F(Rights, AddLoginTakesNoRoleOfAnotherPlant) {
    EXPECT_EQ(refusal("select AddLogin('CLERK', 'Casey again')"), "LoginExists");
    // One name for each rule: lower case, 13 letters, a leading digit, a blank inside, an empty
    // name, and the name of a group role.
    for (const char* name : {"adams", "ABCDEFGHIJKLM", "1ADAMS", "AD AMS", "", "korva_user"})
        EXPECT_EQ(refusal(Sql("select AddLogin(?, 'Ann Adams')", name)), "LoginMalformed") << name;
    EXPECT_EQ(refusal(Sql("select AddLogin('ADAMS', repeat('A', 51))")), "LoginNameTooLong");
    // Creates a role that the server knows but this plant's QZUsers does not. AddLogin must refuse
    // it instead of adopting it, and must leave no user row behind.
    const std::string stranger = fmt::format("STRANGER{}", getpid() % 10000);
    db.run(Sql("create role ? login", Sql::identifier(stranger)));
    EXPECT_EQ(refusal(Sql("select AddLogin(?, 'Of another plant')", stranger)), "RoleTaken");
    EXPECT_EQ(show("select count(*) from QZUsers where LoginID = ?", stranger), "0");
    db.run(Sql("drop role ?", Sql::identifier(stranger)));
}

// A copy of a plant under another name, as a restore into a database of its own makes it, does not let its new logins
// into the plant that it was copied from, nor that plant's new logins into it: it takes a group of its own first.
TEST(SharedServer, ARestoredCopyMakesLoginsOfItsOwnGroupOnly) {
    const PlantCopy plant;
    const std::string server = std::getenv("KORVA_TEST_SERVER");
    // The group roles of the copy are named after this database, as the cleanup below relies on.
    const std::string copy = fmt::format("copy_{}", getpid());
    const std::string newbie = fmt::format("NEWBIE{}", getpid() % 100000);
    const std::string later = fmt::format("LATER{}", getpid() % 100000);
    // Takes the database name from the end of the connection text: everything after the last
    // equals sign, so "host=h dbname=abc" gives abc. The text must therefore end with dbname.
    // Postgres refuses to copy a template that others are connected to, so no connection to the
    // plant may be open at this point.
    Connection(server + " dbname=postgres", "korva")
        .run(Sql("create database ? template ? strategy file_copy", Sql::identifier(copy),
                 Sql::identifier(plant.conninfo().substr(plant.conninfo().rfind('=') + 1))));
    {
        Connection owner(server + " dbname=" + copy, "korva");
        try {
            // Must throw, because the copy still names the group of its source, and a login in
            // that group could enter both databases.
            owner.run("select DBA.AddLogin(?, 'New Bie')", newbie);
            ADD_FAILURE() << "a login of the copy joined the group of the plant it was copied from";
        } catch (const SqlError& error) {
            // The message has to name the remedy, the very call that is made next.
            EXPECT_THAT(error.what(), testing::HasSubstr("select DBA.TakeOwnGroup()"));
        }
        owner.run("select DBA.TakeOwnGroup()");
        owner.run("select DBA.AddLogin(?, 'New Bie')", newbie);
        // Added to the source after the copy was made and after the groups were parted, for the
        // check that new logins do not get into the copy either.
        Connection(plant.conninfo(), "korva").run("select DBA.AddLogin(?, 'Later Still')", later);
    }
    // False means that the connection itself was refused. An error in the query is another type
    // and is not caught, so missing table grants fail the test instead of passing as "cannot
    // reach".
    const auto reaches = [&](const std::string& database, const std::string& login) {
        try {
            // A count returns one row even for an empty table, so the comparison holds whenever
            // the query runs.
            return Connection(database, login).run("select count(*) from DBA.INTransHdr").size() == 1;
        } catch (const ConnectionError& error) {
            return false;
        }
    };
    EXPECT_TRUE(reaches(server + " dbname=" + copy, newbie));
    EXPECT_FALSE(reaches(plant.conninfo(), newbie));
    EXPECT_FALSE(reaches(server + " dbname=korvaother", newbie));
    EXPECT_FALSE(reaches(server + " dbname=" + copy, later));
    EXPECT_TRUE(reaches(server + " dbname=" + copy, "CLERK")) << "the copy's own logins came along";
    EXPECT_TRUE(reaches(plant.conninfo(), later));

    // The database goes first, because Postgres drops no role that still holds privileges or
    // objects in some database. `force` ends sessions that are still connected.
    Connection(server + " dbname=postgres", "korva").run(Sql("drop database ? with (force)", Sql::identifier(copy)));
    Connection(plant.conninfo(), "korva").run("delete from DBA.QZUsers where LoginID = ?", later);
    // The two groups of the copy outlive its database, as roles belong to the server, so they are
    // dropped by name along with the two logins.
    Connection(server + " dbname=postgres", "korva")
        .run(Sql("drop role ?, ?, ?, ?", Sql::identifier(newbie), Sql::identifier(later),
                 Sql::identifier(copy + "_user"), Sql::identifier(copy + "_user_writer")));
}

// The test server holds a second plant, korvaother, beside the demo plant that this test has a copy of.
TEST(SharedServer, ALoginOfOneDatabaseCannotConnectToAnother) {
    const PlantCopy plant;
    const std::string other = std::string(std::getenv("KORVA_TEST_SERVER")) + " dbname=korvaother";
    const std::string here = fmt::format("HERE{}", getpid());
    const std::string there = fmt::format("THERE{}", getpid());
    Connection(plant.conninfo(), "korva").run("select DBA.AddLogin(?, 'Of the demo plant')", here);
    // Made by the plant's own owner and not by the superuser, so this path of AddLogin is tried as
    // well.
    Connection(other, "korvaother_owner").run("select DBA.AddLogin(?, 'Of the other plant')", there);

    const auto reaches = [](const std::string& database, const std::string& login) {
        try {
            return Connection(database, login).run("select count(*) from DBA.INTransHdr").size() == 1;
        } catch (const ConnectionError& error) {
            // Makes sure that the login was known and was turned away from this database. A
            // missing role would also fail to connect and would prove nothing.
            EXPECT_THAT(error.what(), testing::HasSubstr("permission denied for database"));
            return false;
        }
    };
    // Each login is tried at home too, since the refusals mean little unless the same login can
    // connect somewhere.
    EXPECT_TRUE(reaches(plant.conninfo(), here));
    EXPECT_FALSE(reaches(other, here));
    EXPECT_TRUE(reaches(other, there));
    EXPECT_FALSE(reaches(plant.conninfo(), there));
    EXPECT_FALSE(reaches(other, "CLERK"));

    Connection(other, "korva").run("delete from DBA.QZUsers where LoginID = ?", there);
    Connection(plant.conninfo(), "korva").run("delete from DBA.QZUsers where LoginID = ?", here);
    Connection(std::string(std::getenv("KORVA_TEST_SERVER")) + " dbname=postgres", "korva")
        .run(Sql("drop role ?, ?", Sql::identifier(here), Sql::identifier(there)));
}

// The other plant's owner, like every plant's owner on a shared server, may make no role: it makes its logins and sets
// their passwords through what a superuser gave it, and can change no role or grant of another plant, nor take on
// another owner or the role that makes logins.
TEST(SharedServer, APlantsOwnerChangesNoRoleOfAnotherPlant) {
    const PlantCopy plant;
    const std::string server = std::getenv("KORVA_TEST_SERVER");
    const std::string other = server + " dbname=korvaother";
    const std::string here = fmt::format("HERE{}", getpid() % 100000);
    const std::string there = fmt::format("THERE{}", getpid() % 100000);
    const std::string rival = fmt::format("rival_owner_{}", getpid());
    Connection superuser(server + " dbname=postgres", "korva");
    // The group is named after the plant's database with "_user" added, the same pattern by which
    // the restored copy's groups are dropped.
    const std::string group =
        ScratchCursor(superuser).text("select ? || '_user'", plant.conninfo().substr(plant.conninfo().rfind('=') + 1));
    // The copy stands for a plant whose owner is no superuser either.
    superuser.run(Sql("create role ? login createdb", Sql::identifier(rival)));
    // With the admin option the rival could pass its group on, as a real owner does. The other
    // owner must still get no hold on the group or on the rival.
    superuser.run(Sql("grant ? to ? with admin option", Sql::identifier(group), Sql::identifier(rival)));
    Connection(plant.conninfo(), "korva").run("select DBA.AddLogin(?, 'Of the demo plant')", here);

    Connection owner(other, "korvaother_owner");
    owner.run("select DBA.AddLogin(?, 'Of the other plant')", there);
    owner.run("select korva_roles.SetPassword(?, 'Sesame 1')", there);
    // Read as superuser, since pg_authid is closed to others. The password must be stored as a
    // SCRAM verifier, not as the text that was passed in.
    EXPECT_EQ(ScratchCursor(superuser).integer(
                  "select (rolpassword like 'SCRAM-SHA-256$%')::int from pg_authid where rolname = ?", there),
              1);
    // The new login must belong to its plant's group and to nothing else, so that making it
    // through korva_roles leaves no extra membership. quote_ident is needed because the name is in
    // capitals.
    EXPECT_EQ(ScratchCursor(owner).text("select string_agg(roleid::regrole::text, ' ') from pg_auth_members "
                                        "where member = to_regrole(quote_ident(?))",
                                        there),
              "korvaother_user");

    // Gives the SQLSTATE, or "done" if the statement ran, so that a statement that wrongly
    // succeeds shows up plainly in the failure.
    const auto outcome = [](Connection& connection, const Sql& statement) {
        try {
            connection.run(statement);
            return std::string("done");
        } catch (const SqlError& error) {
            return error.state();
        }
    };
    const auto id = [](const std::string& name) { return Sql::identifier(name); };
    // Each way to reach beyond the plant, through passwords, attributes, memberships, a change of
    // role or a new role, must end in 42501. The loop goes on after a failure and prints the
    // statement concerned.
    for (const Sql& attack : {
             Sql("alter role \"ADMIN\" password 'stolen'"),
             Sql("alter role ? nologin", id(here)),
             Sql("select korva_roles.SetPassword(?, 'stolen')", here),
             Sql("select korva_roles.SetPassword('ADMIN', 'stolen')"),
             Sql("grant ? to korvaother_owner", id(group)),
             Sql("grant ? to korvaother_owner", id(rival)),
             Sql("grant korva to korvaother_owner"),
             Sql("grant korva_roles to korvaother_owner"),
             Sql("set role korva_roles"),
             Sql("alter role ? createrole", id(rival)),
             Sql("alter role korvaother_owner createrole"),
             Sql("create role THIEF login"),
         })
        EXPECT_EQ(outcome(owner, attack), "42501") << attack.numbered();
    // 42710 is the code for an object that exists already. The owner may call the routine, but it
    // creates roles only and does not take over one that is there.
    EXPECT_EQ(outcome(owner, Sql("select korva_roles.MakeLogin('CLERK')")), "42710");
    // Its own group it may give to another plant's login or owner, which lets them in here only, and not take them
    // over.
    owner.run(Sql("grant korvaother_user to ?", id(here)));
    EXPECT_EQ(outcome(owner, Sql("select korva_roles.SetPassword(?, 'stolen')", here)), "42501");
    owner.run(Sql("revoke korvaother_user from ?", id(here)));
    // The rival leaves its own plant's group before it joins this one, so korvaother_user is the
    // only one of the two groups it is in when SetPassword is tried. Even then its password may
    // not be set from here.
    superuser.run(Sql("revoke ? from ?", id(group), id(rival)));
    owner.run(Sql("grant korvaother_user to ?", id(rival)));
    EXPECT_EQ(outcome(owner, Sql("select korva_roles.SetPassword(?, 'stolen')", rival)), "42501");
    // Nor may the plant's logins make logins.
    Connection login(other, there);
    // `there` belongs to the plant and can connect, yet the routines that make roles are closed to
    // it.
    EXPECT_EQ(outcome(login, Sql("select korva_roles.MakeLogin('THIEF')")), "42501");

    // The user rows go from both databases before the roles are dropped. Dropping a role also ends
    // its memberships, so the grant made to the rival needs no revoke.
    owner.run("delete from DBA.QZUsers where LoginID = ?", there);
    Connection(plant.conninfo(), "korva").run("delete from DBA.QZUsers where LoginID = ?", here);
    superuser.run(Sql("drop role ?, ?, ?", id(here), id(there), id(rival)));
}

} // namespace
} // namespace korva::test
