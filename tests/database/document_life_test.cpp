#include "books.h"

#include <fmt/core.h>

namespace korva::test {
namespace {

class DocumentLife : public Books {
protected:
    /// Puts a document into a state, or takes it out again, without anything following from it.
    void put(const std::string& header, int number, const std::string& state, int on) {
        Transaction committed(db);
        db.run("set local session_replication_role = replica");
        const std::string key = fmt::format("(SiteID, Sys) = ('MAIN', {})", number);
        if (state == "PeriodClosed")
            db.run(Sql(std::string_view(
                fmt::format("update QZPeriod set Status = {} where PeriodID = (select PeriodID from {} where {})", on,
                            header, key))));
        else
            db.run(Sql(std::string_view(
                fmt::format("update {} set {} = {} where {}", header, state == "Void" ? "Void_" : state, on, key))));
        committed.commit();
    }
};

TEST_F(DocumentLife, ALoginWritesOfADocumentOnlyWhatItsWindowsStillWriteInItsState) {
    const std::string receipt = show("select TrNo from INTransHdr where OrderNo = 'PO-DONE' and TransCode = 5");
    const struct {
        /// A field of the header that only its form writes: the location of the stock, or else the reference.
        const char *kind, *header, *place, *lines, *remark, *quantity;
        int number;
    } documents[] = {
        {"Issue", "INTransHdr", "LocationID", "INTransDtl", "Remarks", "QT", sys(issue("PO-MIX", "FILM", "1"))},
        {"Receipt", "INTransHdr", "LocationID", "INTransDtl", "Remarks", "QT",
         sys(enter("Line", enter("Document", "FG", "PO-MIX"), "BAG", 1))},
        {"Inspection", "INTransHdr", "LocationID", "INTransDtl", "Remarks", "QT", sys(enter("Inspect", receipt, 1))},
        {"Hours", "MF_HATransHdr", "TrManualRef", "MF_HATransDtl", "Remark", "SetupTime",
         sql.integer("select min(Sys) from MF_HATransHdr h where Approved = 0 and Void_ = 0 "
                     "and exists (select from MF_HATransDtl where (SiteID, Sys) = (h.SiteID, h.Sys))")},
        {"MachineUsage", "MF_MCHTransHdr", "TrManualRef", "MF_MCHTransDtl", "Remark", "QT",
         sys(produce("BAG1", "PO-BAGS", 20, 10))},
    };
    // What each write meets in each state, in the order Approved, Posted, Void, PeriodClosed. Who changed it last,
    // and a line's remarks, stay the clerk's to write.
    // A document that is still being entered takes all but the last two: machine usage with lines keeps its date.
    const struct {
        const char* write;
        std::vector<std::string> met;
        bool takenWhileEntered = true;
    } writes[] = {
        {"update {header} set HeaderNote = 'x' where {key}", {"HasApproval", "Posted", "Void", "PeriodClosed"}},
        {"update {header} set {place} = case when {place} = 'STORE' then 'FLOOR' else 'STORE' end where {key}",
         {"HasApproval", "Posted", "Void", "PeriodClosed"}},
        {"update {header} set Changed_by = 'CLERK' where {key}", {"", "", "", ""}},
        {"update {lines} set {remark} = 'x' where {key}", {"", "", "Void", ""}},
        {"update {lines} set {quantity} = {quantity} + 1 where {key}",
         {"HasApproval", "Posted", "Void", "PeriodClosed"}},
        {"insert into {lines} (SiteID, Sys) values ('MAIN', {number})",
         {"ApprovedLineInserted", "Posted", "Void", "PeriodClosed"}},
        {"delete from {lines} where {key}", {"ApprovedLineDeleted", "Posted", "Void", "PeriodClosed"}},
        {"update {header} h set TrDate = case when TrDate = p.StartDate then p.EndDate else p.StartDate end "
         "from QZPeriod p where p.PeriodID = h.PeriodID and {key}",
         {"HasApproval", "Posted", "Void", "PeriodClosed"},
         false},
        {"delete from {header} where {key}", {"ApprovedDeleted", "Posted", "", "PeriodClosed"}, false},
    };
    const std::vector<std::string> states = {"Approved", "Posted", "Void", "PeriodClosed"};
    Connection& clerk = as("CLERK");
    for (const auto& document : documents) {
        const auto statement = [&](const char* write) {
            return fmt::format(fmt::runtime(write), fmt::arg("header", document.header),
                               fmt::arg("place", document.place), fmt::arg("lines", document.lines),
                               fmt::arg("remark", document.remark), fmt::arg("quantity", document.quantity),
                               fmt::arg("number", document.number),
                               fmt::arg("key", fmt::format("(SiteID, Sys) = ('MAIN', {})", document.number)));
        };
        const auto tried = [&](const char* write) {
            const Transaction undone(clerk);
            return refusal(clerk, Sql(std::string_view(statement(write))));
        };
        for (const auto& each : writes) {
            if (each.takenWhileEntered) {
                EXPECT_EQ(tried(each.write), "") << document.kind << ": " << statement(each.write);
            }
        }
        for (std::size_t state = 0; state < states.size(); ++state) {
            put(document.header, document.number, states[state], 1);
            for (const auto& each : writes)
                EXPECT_EQ(tried(each.write), each.met[state])
                    << document.kind << " " << states[state] << ": " << statement(each.write);
            put(document.header, document.number, states[state], 0);
        }
    }
}

// An approval row is marked, cleared and dated only while its document may still be approved or withdrawn. In a
// period closed for entry the windows differ, and the marks stay theirs to keep.
TEST_F(DocumentLife, AnApprovalRowKeepsItsMarkAndDateOnceItsDocumentIsPostedOrVoid) {
    const struct {
        const char* header;
        int number;
    } documents[] = {
        {"INTransHdr", sys(enter("Submit", issue("PO-MIX", "FILM", "1")))},
        {"MF_HATransHdr", sys("HA2612000007")},
        {"MF_MCHTransHdr", sys(produce("BAG1", "PO-BAGS", 20, 10))},
    };
    const struct {
        const char* write;
        std::vector<std::string> met;
    } writes[] = {
        {"update {header}Approval set Approved = 1 where {key}", {"Posted", "Void", ""}},
        {"update {header}Approval set ApprovedDate = current_date - 1 where {key}", {"Posted", "Void", ""}},
    };
    const std::vector<std::string> states = {"Posted", "Void", "PeriodClosed"};
    Connection& foreman = as("FOREMAN");
    for (const auto& document : documents) {
        const auto statement = [&](const char* write) {
            return fmt::format(
                fmt::runtime(write), fmt::arg("header", document.header),
                fmt::arg("key", fmt::format("(SiteID, Sys, ApproverID) = ('MAIN', {}, 'FOREMAN')", document.number)));
        };
        for (std::size_t state = 0; state < states.size(); ++state) {
            put(document.header, document.number, states[state], 1);
            for (const auto& each : writes) {
                const Transaction undone(foreman);
                EXPECT_EQ(refusal(foreman, Sql(std::string_view(statement(each.write)))), each.met[state])
                    << document.header << " " << states[state] << ": " << statement(each.write);
            }
            put(document.header, document.number, states[state], 0);
        }
    }
}

TEST_F(DocumentLife, AHeaderKeepsItsEntityDateAndOrderAsItsFormDoes) {
    Connection& clerk = as("CLERK");
    const auto tried = [&](const std::string& write) {
        const Transaction undone(clerk);
        return refusal(clerk, Sql(std::string_view(write)));
    };
    const std::string receipt = enter("Line", enter("Document", "FG", "PO-MIX"), "BAG", 1);
    const std::string empty = enter("Document", "FG", "PO-MIX");
    const auto where = [this](const std::string& number) { return fmt::format(" where Sys = {}", sys(number)); };
    const std::string otherEntity =
        show("select EntityID from QZENTITY where EntityID <> (select EntityID from MF_OrderHdr "
             "where TrNo = 'PO-MIX') limit 1");

    EXPECT_EQ(tried("update INTransHdr set EntityID = '" + otherEntity + "'" + where(receipt)), "EntityHasLines");
    EXPECT_EQ(tried("update INTransHdr set TrType = TrType || ''" + where(receipt)), "");
    // Without lines, the entity is still the order's.
    EXPECT_EQ(tried("update INTransHdr set EntityID = '" + otherEntity + "'" + where(empty)), "NotOrdersEntity");
    // An inspection's orders are those of its lines.
    EXPECT_EQ(tried("update INTransDtl set ROTNo = (select min(TrNo) from MF_OrderHdr where EntityID = '" +
                    otherEntity + "')" + where("QI2612000001")),
              "NotOrdersEntity");
    // So are a machine-usage document's, those of its lines.
    db.run("update MF_OrderHdr set EntityID = ? where TrNo = 'PO-SHORT'", otherEntity);
    const std::string usage = produce("PRN1", "PO-MIX", 10, 10);
    EXPECT_EQ(tried("update MF_MCHTransDtl set OrderNo = 'PO-SHORT'" + where(usage)), "NotOrdersEntity");
    EXPECT_EQ(tried(fmt::format("insert into MF_MCHTransDtl (SiteID, Sys, Type, OrderNo, OperNo, Seq, McID) "
                                "values ('MAIN', {}, 1, 'PO-SHORT', 10, 1, 'PRN1')",
                                sys(usage))),
              "NotOrdersEntity");
    db.run("update MF_OrderHdr set EntityID = 'PACK' where TrNo = 'PO-SHORT'");
    EXPECT_EQ(tried("update INTransHdr set TrDate = TrDate + 40" + where(receipt)), "DateOutsidePeriod");
    EXPECT_EQ(tried("update INTransHdr set TrDate = TrDate - 40" + where(empty)), "DateOutsidePeriod");

    // The date of a stored document is the field of the right "TrDate", which the viewer lacks.
    const std::string stored =
        show("select TrNo from INTransHdr where TransCode = 5 and Mf = 1 and Approved = 0 and Void_ = 0 "
             "and TrNo not like ':%' and exists (select from INTransDtl d "
             "where (d.SiteID, d.Sys) = (INTransHdr.SiteID, INTransHdr.Sys)) limit 1");
    grant("CLERK", "FProductReceipt", 0xF);
    EXPECT_EQ(tried("update INTransHdr set TrDate = TrDate" + where(stored)), "");
    EXPECT_EQ(tried("update INTransHdr set TrDate = (select EndDate from QZPeriod p where p.PeriodID = "
                    "INTransHdr.PeriodID)" +
                    where(stored)),
              "NoRight");
}

// QI2612000001 took 10 of FG2612000008's 200.
TEST_F(DocumentLife, AReceiptKeepsWhatItsInspectionsTook) {
    Connection& clerk = as("CLERK");
    const int receipt = sys("FG2612000008");
    const auto tried = [&](const Sql& write) {
        const Transaction undone(clerk);
        return refusal(clerk, write);
    };
    EXPECT_EQ(tried(Sql("update INTransDtl set QT = 9 where Sys = ?", receipt)), "BelowInspected");
    EXPECT_EQ(tried(Sql("delete from INTransDtl where Sys = ?", receipt)), "BelowInspected");
    EXPECT_EQ(tried(Sql("update INTransDtl set QT = 10 where Sys = ?", receipt)), "");
    // Nor do inspections take more than the receipt holds.
    EXPECT_EQ(tried(Sql("update INTransDtl set QT = 201 where Sys = ?", sys("QI2612000001"))), "BeyondReceipt");
    EXPECT_EQ(tried(Sql("update INTransDtl set QT = 200 where Sys = ?", sys("QI2612000001"))), "");
    // Nor does an inspection's line go over to a receipt that holds less, though nothing else of it changes.
    const std::string small = enter("Line", enter("Document", "FG", "PO-SACKS"), "SACK", 5);
    EXPECT_EQ(tried(Sql("update INTransDtl set OrderNo = ? where Sys = ?", small, sys("QI2612000001"))),
              "BeyondReceipt");
    // Once the inspection is void, nothing holds the receipt.
    db.run("select IN_Void('MAIN', Sys, 'ADMIN') from INTransHdr where TrNo = 'QI2612000001'");
    EXPECT_EQ(tried(Sql("delete from INTransDtl where Sys = ?", receipt)), "");
}

// Shipments, goods in, transfers and returns come from the host's other modules, which write and void them: a login
// does neither here, approved or not. They are approved by their rows and posted by the routines alone.
TEST_F(DocumentLife, ALoginWritesAndVoidsNoDocumentOfTheHostsOtherModules) {
    const std::string transfer = show("select min(TrNo) from INTransHdr where TrType = 'TR' and Approved = 0");
    const struct {
        const char* what;
        std::string number;
    } documents[] = {
        {"shipment", show("select min(TrNo) from INTransHdr where TrType = 'SH'")},
        {"goods in", show("select min(TrNo) from INTransHdr where TrType = 'GI'")},
        {"transfer", transfer},
        {"approved transfer",
         enter("Mark", show("select max(TrNo) from INTransHdr where TrType = 'TR' and Approved = 0"), "MANAGER")},
        {"return", show("select min(TrNo) from INTransHdr where TrType = 'RT'")},
    };
    const char* writes[] = {
        "update INTransHdr set TrManualRef2 = 'by hand' where {key}",
        "update INTransHdr set TrDate = TrDate + 1 where {key}",
        "update INTransHdr set EntityID = 'TRADE' where {key}",
        "insert into INTransHdr (SiteID, PeriodID, EntityID, TrType, TransCode, Mf, TrDate, LocationID) "
        "select SiteID, PeriodID, EntityID, TrType, TransCode, Mf, TrDate, LocationID from INTransHdr where {key}",
        "insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID, QT) "
        "select SiteID, Sys, 'INK', 'FLOOR', 'G', 100000 from INTransHdr where {key}",
        "update INTransDtl set QT = QT + 1 where {key}",
        "delete from INTransDtl where {key}",
        "delete from INTransHdr where {key}",
        "select IN_Void('MAIN', Sys, 'ADMIN') from INTransHdr where {key}",
        "select MF_INVoid('MAIN', Sys) from INTransHdr where {key}",
    };
    for (const auto& document : documents) {
        ASSERT_NE(document.number, "") << document.what;
        const std::string key = fmt::format("(SiteID, Sys) = ('MAIN', {})", sys(document.number));
        for (const char* write : writes) {
            const std::string statement = fmt::format(fmt::runtime(write), fmt::arg("key", key));
            for (const char* login : {"ADMIN", "MANAGER", "CLERK", "FOREMAN", "VIEWER"}) {
                Connection& connection = as(login);
                const Transaction undone(connection);
                // The viewer writes nothing, so the server refuses it the tables before the guard does.
                const bool table = std::string_view(write).find("select IN_Void") == std::string_view::npos &&
                                   std::string_view(write).find("select MF_INVoid") == std::string_view::npos;
                EXPECT_EQ(refusal(connection, Sql(std::string_view(statement))),
                          table && login == std::string("VIEWER") ? "42501" : "OtherModule")
                    << login << " " << document.what << ": " << statement;
            }
        }
    }
    EXPECT_EQ(show("select count(*) from CheckInvariants()"), "0");
}

// A login that marks its row by SQL is held to what the windows ask before they mark one: the rules of the header
// form's approval, and approvers who still fit the document's type and value. OK asks them again.
TEST_F(DocumentLife, AnApprovalBySqlHoldsToTheRulesAndTheApproversOfItsDocument) {
    db.run("update MF_OrderDtlMat set Qty_est = 100000 where ItemID = 'FILM' "
           "and Sys2 in (select Sys2 from Operation where OrderNo = 'PO-MIX')");
    const auto asked = [this](const char* type) { return enter("Submit", enter("Document", type, "PO-MIX")); };
    const struct {
        const char* what;
        std::string number;
        std::vector<const char*> changed; ///< What the clerk writes after the approvers were asked.
        const char* approver;
        const char* met; ///< What the approver meets, and after OK asks again.
        const char* again;
    } cases[] = {
        {"within the rules", enter("Line", asked("IMQ"), "FILM", 1), {}, "CLERK", "", ""},
        {"no lines", asked("IMQ"), {}, "CLERK", "NotApprovable", "NotApprovable"},
        {"over the plan", enter("Line", asked("IMQ"), "FOAM", 20), {}, "CLERK", "NotApprovable", "NotApprovable"},
        // Quick issues ask anyone of the team, issues the foreman and then the manager.
        {"retyped",
         asked("IMQ"),
         {"update INTransHdr set TrType = 'IM' where Sys = {}",
          "insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID, QT) values ('MAIN', {}, 'FILM', 'FLOOR', "
          "'KG', 10)"},
         "CLERK",
         "ApproversOutdated",
         ""},
        // From 1,000 the manager is asked too.
        {"re-valued",
         enter("Line", asked("IMA"), "FILM", 10),
         {"update INTransDtl set QT = 400 where Sys = {}"},
         "FOREMAN",
         "ApproversOutdated",
         ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        for (const char* change : each.changed)
            as("CLERK").run(Sql(std::string_view(fmt::format(fmt::runtime(change), sys(each.number)))));
        Connection& approver = as(each.approver);
        {
            const Transaction undone(approver);
            EXPECT_EQ(refusal(approver, mark(each.number, each.approver)), each.met);
        }
        enter("Submit", each.number);
        EXPECT_EQ(refusal(approver, mark(each.number, each.approver)), each.again);
    }
    const auto state = [&](const std::string& number) {
        return show("select h.Approved, string_agg(ApproverID || a.Approved, ' ' order by ApproverNo) "
                    "from INTransHdr h join INTransHdrApproval a using (SiteID, Sys) where Sys = ? group by 1",
                    sys(number));
    };
    EXPECT_EQ(state(cases[0].number), "1 CLERK1 FOREMAN0 MANAGER0 ADMIN0");
    EXPECT_EQ(state(cases[3].number), "0 FOREMAN0 MANAGER0") << "the clerk is no approver of an issue";
    EXPECT_EQ(state(cases[4].number), "0 FOREMAN1 MANAGER0") << "the manager is still to approve the re-valued issue";
}

// A roll label keeps its number and what it was made from once it is made; while its machine usage is approved, posted,
// void or in a closed period, only its reference texts and remarks change, and no label is added.
TEST_F(DocumentLife, ARollLabelKeepsItsNumberAndFollowsItsMachineUsage) {
    const int usage = sys(produce("BAG1", "PO-BAGS", 20, 10));
    db.run(
        "insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, OrderNo, Process, PREFIX, NOBAG, "
        "NoRollJadi, ItemID, QtyResult) values ('MAIN', ?, 1, 2, 'PACK', 'PO-BAGS', 5, 'R1', 'B1', 'R1B1', 'BAG', 10)",
        usage);
    const std::string key = fmt::format("(SiteID, Sys) = ('MAIN', {})", usage);
    const struct {
        const char* write;
        std::vector<std::string> met; ///< Open, then Approved, Posted, Void, PeriodClosed.
    } writes[] = {
        {"update MF_LabelHdr set NoRollJadi = 'R1B2', NOBAG = 'B2' where {key}",
         {"LabelFixed", "LabelFixed", "LabelFixed", "LabelFixed", "LabelFixed"}},
        {"update MF_LabelHdr set ItemID = 'SACK' where {key}",
         {"LabelFixed", "LabelFixed", "LabelFixed", "LabelFixed", "LabelFixed"}},
        {"update MF_LabelHdr set NoRollAsal = 'R0' where {key}",
         {"LabelFixed", "LabelFixed", "LabelFixed", "LabelFixed", "LabelFixed"}},
        {"update MF_LabelHdr set QtyResult = 99999 where {key}", {"", "HasApproval", "Posted", "Void", "PeriodClosed"}},
        {"update MF_LabelHdr set NOLA1 = 'LA', Remark = 'Checked' where {key}", {"", "", "", "", ""}},
        // Only the label browses delete labels, in any state.
        {"delete from MF_LabelHdr where {key}", {"", "", "", "", ""}},
        {"insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, NoRollJadi, QtyResult) "
         "values ('MAIN', {number}, 1, 2, 'PACK', 'R9', 99999)",
         {"", "ApprovedLineInserted", "Posted", "Void", "PeriodClosed"}},
    };
    const std::vector<std::string> states = {"", "Approved", "Posted", "Void", "PeriodClosed"};
    Connection& clerk = as("CLERK");
    for (std::size_t state = 0; state < states.size(); ++state) {
        if (!states[state].empty())
            put("MF_MCHTransHdr", usage, states[state], 1);
        for (const auto& each : writes) {
            const std::string statement =
                fmt::format(fmt::runtime(each.write), fmt::arg("key", key), fmt::arg("number", usage));
            const Transaction undone(clerk);
            EXPECT_EQ(refusal(clerk, Sql(std::string_view(statement))), each.met[state])
                << states[state] << ": " << statement;
        }
        if (!states[state].empty())
            put("MF_MCHTransHdr", usage, states[state], 0);
    }
}

} // namespace
} // namespace korva::test
