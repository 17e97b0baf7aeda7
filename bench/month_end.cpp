#include "benchmarks.h"
#include "korva/posting.h"
#include "support/scripted_user.h"

#include <fmt/core.h>

namespace korva::bench {
namespace {

constexpr int kRounds = 5;
/// A round of 100,000 documents takes minutes, and a busy machine only ever adds to it.
constexpr int kHugeRounds = 2;

/// The least that posting the month's issues can be: their flags and journals, with no check and no lock.
constexpr const char* kBarePosting = R"(
    with posted as (
        update INTransHdr set Posted = 1
        where TrType = 'IW' and Approved = 1 and Posted = 0
        returning SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, OrderNo),
    journal as (
        insert into GLTRHDR (Source, SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, BatchID, Added_by)
        select 'IN', SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, 'DAILY', 'MANAGER' from posted
        returning JournalID, SiteID, Sys),
    amount as (
        select JournalID, p.OrderNo, WipCOAID, StockCOAID, sum(round(Qty * COGSUnit, 4)) Amount
        from journal
        join posted p using (SiteID, Sys)
        join QZENTITY using (EntityID)
        join INTransDtl using (SiteID, Sys)
        join INItem using (ItemID)
        group by 1, 2, 3, 4)
    insert into GLTRDTL (JournalID, LineNo, COAID, OrderNo, Debit, Credit)
    select JournalID, l.*
    from amount, lateral (values (1, WipCOAID, OrderNo, Amount, 0), (2, StockCOAID, null, 0, Amount)) l)";

/// The floor under any posting of the month's issues: their journals, written by one statement from rows that are at
/// hand, with no flag set on the documents.
constexpr const char* kBareJournals = R"(
    with journal as (
        insert into GLTRHDR (Source, SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, BatchID, Added_by)
        select 'IN', SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, 'DAILY', 'MANAGER' from INTransHdr
        where TrType = 'IW' and Approved = 1 and Posted = 0
        returning JournalID, SiteID, Sys),
    amount as (
        select JournalID, h.OrderNo, WipCOAID, StockCOAID, sum(round(Qty * COGSUnit, 4)) Amount
        from journal
        join INTransHdr h using (SiteID, Sys)
        join QZENTITY using (EntityID)
        join INTransDtl using (SiteID, Sys)
        join INItem using (ItemID)
        group by 1, 2, 3, 4)
    insert into GLTRDTL (JournalID, LineNo, COAID, OrderNo, Debit, Credit)
    select JournalID, l.*
    from amount, lateral (values (1, WipCOAID, OrderNo, Amount, 0), (2, StockCOAID, null, 0, Amount)) l)";

/// Everything that a posting wrote, but for the journals' own keys.
constexpr const char* kPostingDigest = R"(
    select md5(string_agg(concat_ws(' ', h.Posted, to_jsonb(j) - 'journalid', to_jsonb(l) - 'journalid'), ''
                          order by j.Sys, l.LineNo))
    from GLTRHDR j join GLTRDTL l using (JournalID) join INTransHdr h using (SiteID, Sys)
    where BatchID = 'DAILY')";

/// The manager at the month end of one plant. Each round leaves the issues unposted, as it found them.
class Accountant {
public:
    Accountant(const std::string& plant, int documents)
        : user_(conninfoOf(plant), "MANAGER"), owner_(conninfoOf(plant), "korva"), documents_(documents) {}

    void round() {
        postAndUnpost();
        allocate();
        recalculate();
    }

    /// So many rounds, each step timed by its mean over them.
    void rounds(int count) {
        for (int i = 0; i < count; ++i)
            round();
        for (Stopwatch* each : {&watch, &bareWatch, &floorWatch})
            each->foldLast(count);
    }

    Stopwatch watch;
    Stopwatch bareWatch;
    Stopwatch floorWatch;

private:
    void postAndUnpost() {
        runWizard("post", MF_BatchPost, {"RECEIVEFG"});
        const Value written = owner_.run(kPostingDigest).first();
        runWizard("unpost", MF_BatchUnpost, {"TRANSFER", "PRODORDER", "HOURSACC"});

        sweep();
        {
            Transaction undone(owner_);
            bareWatch.time("post", [&] { owner_.run(kBarePosting); });
            require(owner_.run(kPostingDigest).first() == written, "the bare statement writes what the wizard writes");
        }
        sweep();
        Transaction undone(owner_);
        floorWatch.time("post", [&] { owner_.run(kBareJournals); });
        require(owner_.run("select count(*) from GLTRDTL join GLTRHDR using (JournalID) where BatchID = 'DAILY'")
                        .first()
                        .integer() == 2 * documents_,
                "the floor writes two journal lines for each document");
    }

    void allocate() {
        owner_.run("delete from MF_ORDERVARALLOCATIONPREPOST where PeriodID = 2");
        runDialog("allocate", CalcVarianceAllocation);
        requireForEachDocument("an order is allocated",
                               "select distinct TrNo from MF_OrderVarAllocationPrePostDtl where TrNo not like 'PO-%'");
    }

    void recalculate() {
        owner_.run("update INItem set StandardCost = StandardCost + 1 where ItemID = 'INK'");
        runDialog("recalculate", RecalculateOrderCostAct);
        requireForEachDocument("a line is priced anew",
                               "select from INTransDtl join INItem using (ItemID) "
                               "where ItemID = 'INK' and TransCode = 6 and COGSUnit = StandardCost");
    }

    /// Skips to the wizard's step for issues, and runs it.
    void runWizard(const std::string& step, void (*wizard)(), const std::vector<std::string>& stepsBefore) {
        user_.open(wizard);
        user_.choose("LOC:ENTITY2", "Korva Packaging");
        user_.press("OKBUTTON");
        for (const std::string& skipped : stepsBefore)
            user_.press("SKIPPOST" + skipped);
        user_.choose("LOC:TRTYPEISSUE1", "Waiting issue");
        user_.choose("LOC:TRTYPEISSUE2", "Waiting issue");
        sweep();
        watch.time(step, [&] { user_.press("POSTISSUE"); });
        require(user_.expect("successfully").text.starts_with(fmt::format("{} Journal(s)", documents_)),
                "the wizard takes every issue");
        user_.press("CANCELBUTTON");
    }

    void runDialog(const std::string& step, void (*dialog)()) {
        user_.open(dialog);
        sweep();
        watch.time(step, [&] { user_.press("OK"); });
        user_.expect("Finish");
    }

    /// Clears away the dead rows of earlier steps, without which each round would be slower than the last. Every step
    /// rewrites the headers' figures, and a rolled-back one leaves its rows dead as well.
    void sweep() {
        owner_.run("vacuum INTransHdr, INTransHdrFigures, INTransDtl, GLTRHDR, GLTRDTL, MF_OrderHdr, "
                   "MF_OrderVarAllocationPrePostDtl");
    }

    void requireForEachDocument(const std::string& what, const char* rows) {
        require(owner_.run(rows).size() == documents_, what + " for each document");
    }

    test::ScriptedUser user_;
    Connection owner_;
    int documents_;
};

/// The manager who recalculates what the open orders have cost after the paper's standard changed: the same open
/// work in a plant of many years and in a new one.
class CostClerk {
public:
    explicit CostClerk(const std::string& plant)
        : user_(conninfoOf(plant), "MANAGER"), owner_(conninfoOf(plant), "korva") {}

    void round() {
        owner_.run("update INItem set StandardCost = StandardCost + 1 where ItemID = 'PAPER'");
        owner_.run("vacuum INTransHdr, INTransHdrFigures, INTransDtl, MF_OrderHdr");
        user_.open(RecalculateOrderCostAct);
        watch.time("recalculate", [&] { user_.press("OK"); });
        user_.expect("Finish");
        priced = owner_
                     .run("select count(*) from INTransDtl join INTransHdr h using (SiteID, Sys) join INItem i "
                          "using (ItemID) where ItemID = 'PAPER' and h.Posted = 0 and COGSUnit = i.StandardCost")
                     .first()
                     .integer();
    }

    Stopwatch watch;
    int priced = 0;

private:
    test::ScriptedUser user_;
    Connection owner_;
};

} // namespace

// A step of the small month lasts a fifth of a second and one of the big month half a minute, and a machine shared with
// others may run by turns of a second or so at full speed and at half. The least of a few short times catches it at
// full speed, where a long one takes it as it comes, and the ratio would charge the big month for the machine. So each
// turn of the small month is so many rounds, its steps timed by their mean: they take about as long as one step of the
// big month. Not many more, though: pages of the big month left alone for a minute or so may leave the system's cache.
constexpr int kSmallRounds = 10;

void measureMonthEnd(Report& report) {
    {
        Accountant busy("busy_month", 10'000);
        Accountant quiet("quiet_month", 1'000);
        interleave(kRounds, {[&] { busy.round(); }, [&] { quiet.rounds(kSmallRounds); }});
        report.ratio("month_end.post_over_bare_sql", busy.watch.best("post"), busy.bareWatch.best("post"), 4);
        report.ratios("month_end.ten_times", busy.watch, quiet.watch, 12);
    }
    {
        Accountant huge("huge_month", 100'000);
        Accountant quiet("quiet_month", 1'000);
        interleave(kHugeRounds, {[&] { huge.round(); }, [&] { quiet.rounds(kSmallRounds); }});
        report.ratios("month_end.hundred_times", huge.watch, quiet.watch, 120);
        report.goal("month_end.post_over_floor", huge.watch.best("post"), huge.floorWatch.best("post"), 4);
    }
    CostClerk old("large");
    CostClerk young("fresh");
    interleave(kRounds, {[&] { old.round(); }, [&] { young.round(); }});
    require(old.priced > 0 && old.priced == young.priced, "both plants re-price the same open work");
    report.ratio("month_end.recalculate_over_history", old.watch.best("recalculate"), young.watch.best("recalculate"),
                 2);
}

} // namespace korva::bench
