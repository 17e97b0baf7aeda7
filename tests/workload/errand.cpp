#include "errand.h"

#include "korva/approval.h"
#include "korva/hours.h"
#include "korva/inspection.h"
#include "korva/issue.h"
#include "korva/labels.h"
#include "korva/machine.h"
#include "korva/posting.h"
#include "korva/receipt.h"

#include <algorithm>
#include <chrono>
#include <fmt/core.h>
#include <thread>

namespace korva::test {
namespace {

struct DocumentKind {
    std::string name;
    void (*browse)();
    /// The prefix of the header's fields.
    std::string header;
    /// What is changed on a line.
    std::string figure;
    /// Where the approval workbench lists it: the tab, its list, and the end of its buttons' names.
    std::string tab;
    std::string tabList;
    std::string tabButtons;
};

const std::vector<DocumentKind> kKinds{
    {"issue", TMATERIALISSUE, "INT4", "INT2:QTYUSED", "Issue", "LIST", ""},
    {"usage", TMACHINEUSED, "MCH", "MCD:QT", "Machine Used", "LIST:6", ":MCH"},
    {"receipt", TPRODUCTRECEIPT, "INT4", "INT2:QT", "Receipt", "LIST", ""},
    {"inspection", TINSPECTIONRECEIVE, "INT4", "INT2:QT"},
    {"hours", THoursAccounting, "HAH", "LOC:PROD", "Hour Accounting", "LIST:5", ":HA"}};

/// The pages of the posting wizard, in the order that it posts them. Unposting goes the other way.
const std::vector<std::string> kBatchSteps{"RECEIVEFG", "ISSUE", "HOURSACC", "PRODORDER", "TRANSFER"};

/// The printed roll of the demo plant, which every slitting run cuts.
constexpr const char* kSourceRoll = "REQ-ROLLS1P1";

class Errand {
public:
    Errand(Operation& operation, std::mt19937& dice, Desk& desk)
        : operation_(operation), dice_(dice), plant_(desk.plant), user_(desk.user), ctx_(desk.user.context()),
          hands_(desk.user, operation.messages), conninfo_(desk.conninfo) {}

    /// Each of these is false when there is nothing to do it to.

    bool enter() {
        if (!findOrderToWorkOn())
            return false;
        fillInNewDocument();
        hands_.leave("OK");
        acknowledge("sys", std::to_string(operation_.sys));
        if (stillListed())
            acknowledge("trno", user_.cell("LIST", "No"));
        return true;
    }

    bool change() {
        if (!findDocument(kOpen))
            return false;
        openForm();
        writeNote();
        if (changeLine())
            completeLine();
        hands_.leave("OK");
        return true;
    }

    bool cancel() {
        if (kind_->name != "receipt" && chance(50) && findOrderToWorkOn()) {
            fillInNewDocument();
            operation_.acknowledged = {{"sys", ""}};
        } else if (findDocument(kOpen)) {
            openForm();
            // Only the receipt form takes back a line that has been completed.
            if (changeLine())
                hands_.leave(kind_->name == "receipt" ? "OK" : "CANCEL");
            hands_.type(kind_->header + ":HEADERNOTE", "Never mind");
        } else {
            return false;
        }
        hands_.leave("CANCEL");
        return true;
    }

    bool approve() {
        if (!findDocument(Sql("Approved = 0 and Void_ = 0 and TrNo !~ '^:' and ?", ownRow(0))))
            return false;
        approveFound();
        return true;
    }

    bool unapprove() {
        // The offset keeps the planner from asking about every document that machine usage has ever made.
        if (!findDocument(Sql("Posted = 0 and ? and not exists (select from MadeDocument m where m.SiteID = d.SiteID "
                              "and m.Sys = d.Sys and GetDetailApproved(MadeSiteID, MadeSys, m.Kind) = 1 offset 0)",
                              ownRow(1))))
            return false;
        markOnTab("Una&pprove");
        acknowledge("approved " + login(), "");
        return true;
    }

    bool post() {
        if (operation_.kind == "batch")
            return runBatch(true);
        if (operation_.kind == "variance")
            return postVariance(true);
        if (!findDocument("Approved = 1 and Posted = 0"))
            return false;
        pressToOpen("POST");
        hands_.choose("BATCH", "Daily postings");
        hands_.leave("OK");
        acknowledge("posted", "1");
        return true;
    }

    bool unpost() {
        if (operation_.kind == "batch")
            return runBatch(false);
        if (operation_.kind == "variance")
            return postVariance(false);
        if (!findDocument("Posted = 1"))
            return false;
        hands_.press("UNPOST");
        acknowledge("posted", "");
        return true;
    }

    bool makeVoid() {
        // A receipt is voided with its machine usage.
        if (!findDocument(
                Sql("? and not exists (select from MF_MCHTransDtl where d.TrNo in (TrnoIssue, trnoHrAC))", kOpen)))
            return false;
        hands_.press("VOID");
        // The browse does nothing, and says nothing, to a document that has just been approved or deleted.
        if (!stillListed() || user_.cell("LIST", "V") != "1")
            throw Hands::Stopped{"overtaken"};
        acknowledge("void_", "1");
        return true;
    }

    bool remove() {
        if (!findDocument(kOpen))
            return false;
        removeFound();
        return true;
    }

    bool renumber() {
        if (!findDocument(kOpen))
            return false;
        // People who are at it at the same time often think of the same number.
        const std::string number = fmt::format("R{}", operation_.number / 16);
        pressToOpen("CHANGETRNO");
        hands_.type("LOC:NEWTRNO", number);
        hands_.leave("OKBUTTON");
        acknowledge("trno", number);
        return true;
    }

    /// Whatever still keeps the order open is first approved, or deleted if it was never finished.
    bool close() {
        if (!findOrder(4))
            return false;
        const Rows pending = plant_.run("select * from Workload.Pending(?, ?)", order_, login());
        if (pending.empty() || chance(5)) {
            moveOrder(PClosePO);
            acknowledge("date_closed", closingDate_.iso());
            return true;
        }
        const int row = between(0, pending.size() - 1);
        const bool finished = pending.at(row, 3).integer() == 1;
        if (finished && pending.at(row, 4).integer() == 0)
            return false;
        operation_.verb = finished ? "approve" : "delete";
        setKind(pending.at(row, 0).text());
        goTo(pending.at(row, 1).integer(), pending.at(row, 2).text());
        finished ? approveFound() : removeFound();
        return true;
    }

    bool reopen() {
        if (!findOrder(5))
            return false;
        moveOrder(PReopenPO);
        acknowledge("date_closed", "");
        return true;
    }

    /// Approve All on the workbench's tab, narrowed by the locator to the number of one document.
    bool approveAll() {
        // The workbench offers a receipt only once its machine usage is approved.
        const Sql offered =
            kind_->name != "receipt"
                ? Sql("true")
                : Sql("not exists (select from MF_MCHTransDtl m join MF_MCHTransHdr h using (SiteID, Sys) "
                      "where m.TrNoRcp = d.TrNo and h.Approved = 0)");
        if (!findDocument(Sql("Approved = 0 and Void_ = 0 and TrNo !~ '^:' and ? and ?", ownRow(0), offered), false))
            return false;
        const std::string number = number_;
        hands_.open(TPendingApproval);
        hands_.turnTo("SHEET5", kind_->tab);
        hands_.sortBy(kind_->tabList, "Transaction No");
        hands_.type("LOCATOR", number);
        hands_.highlight(kind_->tabList, "Transaction No", number);
        hands_.press("APPROVEALL" + kind_->tabButtons);
        const std::vector<std::string> left = user_.cells(kind_->tabList, "Transaction No");
        // What has gone from the list may also have been approved by another approver of the same turn, or
        // deleted, or voided, or no longer be this login's turn.
        if (std::ranges::find(left, number) != left.end() ||
            !ScratchCursor(plant_).exists(Sql("select from Workload.Document d where Sys = ? and Kind = ? and ?",
                                              operation_.sys, kind_->name, ownRow(1))))
            throw Hands::Stopped{"overtaken"};
        acknowledge("approved " + login(), "1");
        return true;
    }

    /// Every page of the wizard, each over all its types.
    bool runBatch(bool posting) {
        // It takes long, and takes everything, so it is not done often.
        if (!chance(30))
            return false;
        hands_.open(posting ? MF_BatchPost : MF_BatchUnpost);
        hands_.choose("LOC:ENTITY2", "Korva Packaging");
        hands_.press("OKBUTTON");
        std::vector<std::string> steps = kBatchSteps;
        if (!posting)
            std::ranges::reverse(steps);
        for (const std::string& step : steps) {
            const std::string types = "LOC:TRTYPE" + step;
            const std::vector<std::string> offered = user_.control(types + "1").choices;
            if (offered.empty())
                throw Hands::Stopped{"overtaken"};
            hands_.choose(types + "1", offered.front());
            hands_.choose(types + "2", offered.back());
            const std::string button = !posting && step == "TRANSFER" ? "UNPOSTTRANSFER" : "POST" + step;
            hands_.press(button);
            hands_.press(button);
        }
        return true;
    }

    /// The period's order variances, worked out again. Refused while they are posted.
    bool allocate() {
        hands_.open(CalcVarianceAllocation);
        hands_.leave("OK");
        return true;
    }

    bool postVariance(bool posting) {
        const int period = ctx_.GLO.CurrentPeriod;
        ScratchCursor plant(plant_);
        const bool posted = plant.exists("select from GLTRHDR where (Source, Sys) = ('VAR', ?)", period);
        const bool allocated = plant.exists("select from MF_ORDERVARALLOCATIONPREPOST where PeriodID = ?", period);
        if (posted == posting || !allocated)
            return false;
        operation_.sys = period;
        hands_.open(TOrderVarAllocationPrePost);
        if (posting) {
            pressToOpen("POST");
            hands_.choose("BATCH", "Month end");
            hands_.leave("OK");
        } else {
            hands_.press("UNPOST");
        }
        if (user_.shown("POST") == posting)
            throw Hands::Stopped{"overtaken"};
        acknowledge("batchid VAR", posting ? "MONTHEND" : "");
        return true;
    }

    /// The actual cost of one order, or of all of them.
    bool recalculate() {
        if (!findOrder(4) && !findOrder(5))
            return false;
        hands_.open(RecalculateOrderCostAct);
        if (chance(80)) {
            hands_.press("LOC:SPECIFIC");
            hands_.type("LOC:ORDERNO", order_);
        }
        hands_.leave("OK");
        return true;
    }

    /// A slitting run from the printed roll, on a line of the slitting order that has no label yet.
    bool slit() {
        const Rows lines = plant_.run("select Sys, LineNo from MF_MCHTransDtl d where OrderNo = 'PO-ROLLS' "
                                      "and McID = 'SLT1' and not exists (select from MF_LabelHdr l "
                                      "where (l.SiteID, l.Sys, l.LineNo) = (d.SiteID, d.Sys, d.LineNo)) limit 8");
        if (lines.empty())
            return false;
        const int row = between(0, lines.size() - 1);
        operation_.sys = lines.at(row, 0).integer();
        const int lineNo = lines.at(row, 1).integer();
        // People who are at it at the same time often think of the same cuts.
        const int first = operation_.number / 8 + between(0, 2);
        const int last = first + between(0, 1);
        const int quantity = between(1, 9) * 100;
        hands_.open([sys = operation_.sys, lineNo] { FPRINTLABEL(1, "PO-ROLLS", "MAIN", sys, lineNo, ""); });
        hands_.type("MFLB:NOROLLASAL", kSourceRoll);
        hands_.type("LOC:PT1", std::to_string(first));
        hands_.type("LOC:PT2", std::to_string(last));
        hands_.type("MFLB:QTYRESULT", std::to_string(quantity));
        hands_.press("APPLY");
        if (user_.focus() != "OK")
            throw Hands::Stopped{"overtaken"};
        hands_.leave("OK");
        for (int cut = first; cut <= last; ++cut)
            for (const char lane : {'A', 'B', 'C', 'D'})
                acknowledge(fmt::format("qtyresult {}{}{}", kSourceRoll, lane, cut), std::to_string(quantity));
        return true;
    }

    /// A receipt is changed and left open while other users go on with its order, until one of them has changed
    /// something of it or a while has passed. Its form holds a transaction all that time, which must hold up nobody.
    bool hold() {
        if (!findDocument(kOpen))
            return false;
        ScratchCursor plant(plant_);
        const std::string order = plant.text("select OrderNo from INTransHdr where Sys = ?", operation_.sys);
        openForm();
        writeNote();
        if (changeLine())
            completeLine();
        const Sql othersAtIt("select from Workload.Change c join Workload.Document d using (Sys) "
                             "where c.ChangeNo > ? and c.Operation <> ? and ? in (select * from OrdersOf(d.Code, "
                             "d.SiteID, d.Sys))",
                             plant.integer("select coalesce(max(ChangeNo), 0) from Workload.Change"), operation_.number,
                             order);
        for (int tries = 0; tries < 40 && !plant.exists(othersAtIt); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        hands_.leave("OK");
        return true;
    }

    /// A receipt's line is raised by what its step still has room for, as committed, and left open while another user
    /// may do the same with another receipt of the order. Each fits on its own and together they would not, so whoever
    /// comes second is refused with the form still open.
    bool fill() {
        if (!findDocument(kOpen))
            return false;
        ScratchCursor plant(plant_);
        const std::string order = plant.text("select OrderNo from INTransHdr where Sys = ?", operation_.sys);
        openForm();
        if (!user_.usable("CHANGE"))
            throw Hands::Stopped{"overtaken"};
        pressToOpen("CHANGE");
        const int room = plant.integer(
            "select coalesce(floor(min(InUnit(l.ItemID, o.UnitID, l.UnitID, Ceiling - s.Qty_completed))), 0) "
            "from INTransDtl l join INTransHdr h using (SiteID, Sys) "
            "join MF_OrderHdr o on (o.TrNo, o.ItemID) = (h.OrderNo, l.ItemID) "
            "join MF_OrderDtl p on (p.SiteID, p.Sys, p.OperNo) = (o.SiteID, o.Sys, l.OrderLineNo) "
            "join MF_OrderDtlMch s on (s.Sys2, s.Seq) = (p.Sys2, l.InvDiscAmt) "
            "cross join lateral (values (s.Qty_ordered), ((select Qty_completed from MF_OrderDtl "
            "where (SiteID, Sys, OperNo) = (p.SiteID, p.Sys, p.PrevOperNo)))) r (Ceiling) "
            "where (l.SiteID, l.Sys, l.LineNo) = (?, ?, ?)",
            ctx_.INT2.SiteID, ctx_.INT2.Sys, ctx_.INT2.LineNo);
        if (!user_.usable(kind_->figure) || room < 1)
            throw Hands::Stopped{"overtaken"};
        figure_ = std::stoi(ctx_.INT2.QT.text()) + room;
        hands_.type(kind_->figure, std::to_string(figure_));
        completeLine();
        const Sql othersAtIt("select from Workload.Change c join Workload.Document d using (Sys) "
                             "where c.ChangeNo > ? and c.Operation <> ? and ? in (select * from OrdersOf(d.Code, "
                             "d.SiteID, d.Sys))",
                             plant.integer("select coalesce(max(ChangeNo), 0) from Workload.Change"), operation_.number,
                             order);
        for (int tries = 0; tries < 40 && !plant.exists(othersAtIt); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        hands_.leave("OK");
        return true;
    }

    /// The reference of the only lot of a receipt of pouches.
    bool changeLot() {
        if (!findDocument("Approved = 1 and Posted = 0 and exists (select from INTransHdr h where (h.SiteID, h.Sys) = "
                          "(d.SiteID, d.Sys) and MfRet = 9) and (select count(*) from INTransLot l "
                          "where (l.SiteID, l.Sys) = (d.SiteID, d.Sys)) = 1"))
            return false;
        const std::string reference = fmt::format("Lot {}", operation_.number);
        pressToOpen("LOTREFREMARKS");
        hands_.type("LOC:MANUALREF", reference);
        hands_.leave("OKBUTTON");
        acknowledge("manualref", reference);
        return true;
    }

    /// Somebody without the right calls the routine behind a button that no window would show him, and is refused
    /// before anything has changed.
    bool trespass() {
        const std::string range = "current_date - 40, current_date + 40, 'A', 'ZZZZ', 'A', 'ZZZZ'";
        Sql attempt;
        if (operation_.kind == "batch") {
            attempt = Sql(fmt::format("select MF_BatchPostDC({}, 'DAILY', 6)", range).c_str());
        } else if (operation_.kind == "order") {
            if (!findOrder(4))
                return false;
            attempt = Sql("select MF_ClosePO('A', 'Z', ?, ?, 1, current_date, 0, 'VIEWER')", order_, order_);
        } else {
            if (!findDocument("Approved = 1 and Posted = 0 and Void_ = 0", false))
                return false;
            attempt = Sql(kind_->header == "HAH" ? "select MF_HAPosting('MAIN', ?, 'DAILY')"
                                                 : "select MF_Posting('MAIN', ?, 'DAILY')",
                          operation_.sys);
        }
        Connection stranger(conninfo_, "VIEWER");
        stranger.run("select set_config('application_name', ?, false)", operation_.number);
        try {
            stranger.run(attempt);
        } catch (const SqlError& error) {
            operation_.messages.emplace_back(error.what());
            if (error.state() == "KV406")
                return true;
            operation_.refusals.push_back(error);
            throw Hands::Stopped{"refused"};
        }
        operation_.fault = "VIEWER was let " + operation_.verb + " " + operation_.kind;
        return true;
    }

    /// What the killed program of this login left unfinished: a document that still has its provisional number is
    /// completed, or deleted.
    bool resume(int killed) {
        const Rows left = plant_.run(leftUnfinished(killed));
        if (left.empty())
            return false;
        setKind(left.first(0).text());
        goTo(left.first(1).integer(), left.first(2).text());
        if (chance(50)) {
            removeFound();
            return true;
        }
        // A document with nothing on it is saved without a number, and then it can only be deleted.
        openForm();
        hands_.leave("OK");
        if (stillListed() && user_.cell("LIST", "No").starts_with(':'))
            removeFound();
        else if (stillListed())
            acknowledge("trno", user_.cell("LIST", "No"));
        return true;
    }

    void setKind(const std::string& name) {
        operation_.kind = name;
        const auto kind = std::ranges::find(kKinds, name, &DocumentKind::name);
        kind_ = kind == kKinds.end() ? nullptr : &*kind;
    }

    int between(int least, int most) { return least + static_cast<int>(dice_() % (most - least + 1)); }

private:
    static inline const Sql kOpen = "Void_ = 0 and GetDetailApproved(SiteID, Sys, Code) = 0";

    bool chance(int percent) { return between(1, 100) <= percent; }
    std::string oneOf(const std::vector<std::string>& options) { return options[dice_() % options.size()]; }
    const std::string& login() const { return ctx_.GLO.CurrentLogin; }
    int newestOrder() const { return operation_.number / kOperationsPerOrder + 2; }

    void acknowledge(std::string fact, std::string value) {
        operation_.acknowledged.push_back({std::move(fact), std::move(value)});
    }

    // Finding the work.

    Sql ownRow(int approved) const {
        return Sql("exists (select from AnyApproval a where (a.Kind, a.SiteID, a.Sys) = (d.Code, d.SiteID, d.Sys) "
                   "and ApproverID = ? and a.Approved = ?)",
                   login(), approved);
    }

    /// Everybody picks from the same few documents, among them those that are still being entered. Unless told
    /// otherwise, the document is then highlighted in its browse.
    bool findDocument(const Sql& condition, bool inBrowse = true) {
        const Rows latest = plant_.run("select Sys, TrNo from (select * from Workload.Document where Kind = ? "
                                       "order by Sys desc offset 0) d where ? limit 4",
                                       kind_->name, condition);
        if (latest.empty())
            return false;
        const int row = between(0, latest.size() - 1);
        operation_.sys = latest.at(row, 0).integer();
        number_ = latest.at(row, 1).text();
        if (inBrowse)
            goTo(operation_.sys, number_);
        return true;
    }

    void goTo(int sys, const std::string& number) {
        operation_.sys = sys;
        hands_.open(kind_->browse);
        hands_.find(number);
        if (!stillListed())
            throw Hands::Stopped{"overtaken"};
    }

    int documentInHand() const {
        return kind_->header == "INT4" ? ctx_.INT4.Sys : kind_->header == "MCH" ? ctx_.MCH.Sys : ctx_.HAH.Sys;
    }

    bool stillListed() const { return documentInHand() == operation_.sys; }

    /// One of the last few on which no new work starts.
    bool findOrder(int status) {
        const Rows orders = plant_.run("select Sys, TrNo from MF_OrderHdr, generate_series(?::integer, ?) n "
                                       "where TrNo = 'W' || n and Status = ?",
                                       newestOrder() - 3, newestOrder() - 2, status);
        if (orders.empty())
            return false;
        const int row = between(0, orders.size() - 1);
        operation_.sys = orders.at(row, 0).integer();
        order_ = orders.at(row, 1).text();
        return true;
    }

    // Entering.

    bool findOrderToWorkOn() {
        // Now and then somebody is late with an order that is being closed.
        order_ = fmt::format("W{}", std::max(newestOrder() - (chance(5) ? 2 : between(0, 1)), 1));
        if (kind_->name != "inspection")
            return true;
        const Rows receipts = plant_.run("select TrNo from VMF_PRODUCTRECEIPTIS where OrderNo = ?", order_);
        receipt_ = receipts.empty() ? "" : receipts.at(between(0, receipts.size() - 1)).text();
        return !receipt_.empty();
    }

    void fillInNewDocument() {
        hands_.open(kind_->browse);
        pressToOpen("INSERT");
        operation_.sys = documentInHand();
        const auto addLine = kind_->name == "issue"   ? startIssue()
                             : kind_->name == "usage" ? startUsage()
                             : kind_->name == "hours" ? startHours()
                                                      : startInspection();
        writeNote();
        for (int lines = between(1, 2); lines > 0; --lines) {
            pressToOpen("INSERT");
            addLine();
            completeLine();
        }
    }

    using LineScript = std::function<void()>;

    LineScript startIssue() {
        hands_.choose("LOC:TRTYPE", typeCalled(chance(80) ? "Quick issue" : "Material issue"));
        hands_.type("INT4:ORDERNO", order_);
        return [this] {
            const std::string item = oneOf({"FILM", "FILM", "INK", "INK", "GLUE", "GLUE", "FOIL"});
            hands_.type("INT2:ORDERLINENO", "10");
            hands_.type("INT2:ITEMID", item);
            item == "GLUE" ? takeFromLot("G-LATE") : typeFigure();
        };
    }

    LineScript startUsage() {
        const bool printing =
            chance(35) ||
            !ScratchCursor(plant_).exists("select from Operation where OrderNo = ? and Qty_completed > 0", order_);
        hands_.choose("LOC:TRTYPE", typeCalled(printing ? "Printing" : "Bag making"));
        hands_.type("MCH:MCID", printing ? oneOf({"PRN1", "PRN2"}) : oneOf({"BAG1", "BAG2", "BAG3"}));
        hands_.type("MCH:LABOR", order_);
        hands_.type("MCH:SHIFT", oneOf({"1", "2", "3"}));
        return [this, printing] {
            hands_.type("MCD:ORDERNO", order_);
            hands_.type("MCD:OPERNO", printing ? "10" : "20");
            hands_.type("MCD:SEQ", "1");
            hands_.type("MCD:START_MCH_TIME", "06:00");
            hands_.type("LOC:PROD", "30");
            typeFigure();
        };
    }

    LineScript startHours() {
        hands_.choose("LOC:TRTYPE", typeCalled("Hours"));
        hands_.type("HAH:ORDERNO", order_);
        hands_.type("HAH:LABOR", "OPER");
        return [this] {
            hands_.type("HAD:OPERNO", "10");
            hands_.type("HAD:SEQ", "1");
            hands_.type("HAD:START_HA_TIME", "06:00");
            typeFigure();
        };
    }

    LineScript startInspection() {
        hands_.choose("LOC:TRTYPE", typeCalled("Receipt inspection"));
        return [this] {
            hands_.type("INT2:ROTNO", order_);
            hands_.type("INT2:ORDERNO", receipt_);
            user_.usable("INT2:QT") ? typeFigure() : takeFromLot(order_);
            hands_.choose("LOC:REASON", "Weak seal");
        };
    }

    std::string typeCalled(const std::string& description) const {
        const std::vector<std::string>& types = user_.control("LOC:TRTYPE").choices;
        return *std::ranges::find_if(types, [&](const std::string& type) { return type.starts_with(description); });
    }

    void takeFromLot(const std::string& lot) {
        figure_ = between(1, 5);
        pressToOpen("INSERT");
        hands_.type("INTL:LOTID", lot);
        hands_.type("INTL:QT", std::to_string(figure_));
        hands_.leave("OK");
    }

    /// Another figure than the line has. Far more is printed than made into bags, and more is made than rejected.
    void typeFigure() {
        const int scale = kind_->name == "usage" && ctx_.MCD.OperNo == 10         ? 500
                          : kind_->name == "issue" || kind_->name == "inspection" ? 1
                                                                                  : 10;
        do
            figure_ = scale * between(1, 9);
        while (Decimal(figure_) == figureInHand());
        hands_.type(kind_->figure, std::to_string(figure_));
    }

    Decimal figureInHand() const {
        return kind_->header == "INT4" ? ctx_.INT2.QT : kind_->header == "MCH" ? ctx_.MCD.QT : ctx_.HAD.ProdTime;
    }

    void completeLine() {
        const bool hours = kind_->header == "HAH";
        const int lineNo = hours ? ctx_.HAD.LineNo : kind_->header == "MCH" ? ctx_.MCD.LineNo : ctx_.INT2.LineNo;
        hands_.leave("OK");
        // An hours line is not stored, and so has no number, until it is completed.
        acknowledge(fmt::format("{} {}", hours ? "prodtime" : "qt", lineNo != 0 ? lineNo : ctx_.HAD.LineNo),
                    std::to_string(figure_));
    }

    void writeNote() {
        const std::string note = fmt::format("Note {}", operation_.number);
        hands_.type(kind_->header + ":HEADERNOTE", note);
        acknowledge("headernote", note);
    }

    // Working on the document that has been found.

    void pressToOpen(const std::string& button) {
        const int before = user_.openWindows();
        hands_.press(button);
        if (user_.openWindows() <= before)
            throw Hands::Stopped{"overtaken"};
    }

    void openForm() { pressToOpen("CHANGE"); }

    /// Leaves the form of the first line open with a new figure; false if there is no line whose figure can be typed.
    bool changeLine() {
        if (!user_.usable("CHANGE"))
            return false;
        pressToOpen("CHANGE");
        if (!user_.usable(kind_->figure)) {
            hands_.leave("CANCEL");
            return false;
        }
        typeFigure();
        return true;
    }

    void approveFound() {
        if (chance(30)) {
            markOnTab("A&pprove");
        } else {
            hands_.press("APPROVE");
            if (!stillListed() || user_.cell("LIST", "V") == "1")
                throw Hands::Stopped{"overtaken"};
        }
        acknowledge("approved " + login(), "1");
    }

    void markOnTab(const std::string& caption) {
        openForm();
        hands_.highlight("LIST:2", "Approver ID", login());
        if (user_.text("APPROVE") != caption)
            throw Hands::Stopped{"overtaken"};
        hands_.press("APPROVE");
        hands_.leave("OK");
    }

    void removeFound() {
        hands_.press("DELETE");
        acknowledge("sys", "");
    }

    void moveOrder(void (*dialog)()) {
        hands_.open(dialog);
        for (const char* list : {"LOC:REQUESTNO1", "LOC:REQUESTNO2"})
            hands_.choose(list, "REQ-" + order_ + "-1");
        for (const char* list : {"LOC:ORDERNO1", "LOC:ORDERNO2"})
            hands_.choose(list, order_);
        closingDate_ = ctx_.sql.value("select EndDate from QZPeriod where PeriodID = ?", ctx_.GLO.CurrentPeriod).date();
        hands_.leave("OK");
    }

    Operation& operation_;
    std::mt19937& dice_;
    Connection& plant_;
    ScriptedUser& user_;
    Context& ctx_;
    Hands hands_;
    const std::string& conninfo_;

    const DocumentKind* kind_ = nullptr;
    std::string order_;
    std::string receipt_;
    std::string number_;
    int figure_ = 0;
    Date closingDate_;
};

struct Verb {
    std::string name;
    bool (Errand::*script)();
    /// How often it is tried on each of its kinds, compared with the others.
    int weight;
    std::vector<std::string> kinds;
};

const std::vector<std::string> kAllKinds{"issue", "usage", "receipt", "inspection", "hours"};
const std::vector<std::string> kEntered{"issue", "usage", "inspection", "hours"};
const std::vector<std::string> kPosted{"issue", "receipt", "inspection", "hours"};
const std::vector<std::string> kOnTheWorkbench{"issue", "usage", "receipt", "hours"};

// Receipts are entered and voided with their machine usage, which itself is never posted. A batch posts all kinds at
// once, and the variance is the period's.
const std::vector<Verb> kVerbs{
    {"enter", &Errand::enter, 7, kEntered},
    {"change", &Errand::change, 3, kAllKinds},
    {"cancel", &Errand::cancel, 2, kAllKinds},
    {"approve", &Errand::approve, 4, kAllKinds},
    {"approve all", &Errand::approveAll, 1, kOnTheWorkbench},
    // A receipt waits for its machine usage, and so is less often on offer.
    {"approve all", &Errand::approveAll, 2, {"receipt"}},
    {"unapprove", &Errand::unapprove, 2, kAllKinds},
    {"post", &Errand::post, 3, kPosted},
    {"unpost", &Errand::unpost, 2, kPosted},
    {"post", &Errand::post, 1, {"batch", "variance"}},
    {"unpost", &Errand::unpost, 1, {"batch", "variance"}},
    {"void", &Errand::makeVoid, 1, kEntered},
    {"delete", &Errand::remove, 1, kAllKinds},
    {"renumber", &Errand::renumber, 1, kAllKinds},
    {"close", &Errand::close, 30, {"order"}},
    {"reopen", &Errand::reopen, 3, {"order"}},
    {"allocate", &Errand::allocate, 2, {"variance"}},
    {"recalculate", &Errand::recalculate, 2, {"order"}},
    {"slit", &Errand::slit, 3, {"roll"}},
    {"change lot", &Errand::changeLot, 3, {"receipt"}},
    {"trespass", &Errand::trespass, 1, {"issue", "receipt", "inspection", "hours", "order", "batch"}},
    {"hold", &Errand::hold, 2, {"receipt"}},
    {"fill", &Errand::fill, 2, {"receipt"}}};

} // namespace

std::vector<std::pair<std::string, std::string>> everyErrand() {
    std::vector<std::pair<std::string, std::string>> errands;
    for (const Verb& verb : kVerbs)
        for (const std::string& kind : verb.kinds)
            if (std::ranges::find(errands, std::pair(verb.name, kind)) == errands.end())
                errands.emplace_back(verb.name, kind);
    return errands;
}

Sql leftUnfinished(int killed) {
    return Sql("select Kind, Sys, TrNo from Workload.Document where TrNo ~ '^:' and Void_ = 0 and Sys in "
               "(select Sys from Workload.Change where Operation = ? and Fact = 'sys' and Became is not null)",
               killed);
}

bool carryOn(Operation& operation, std::mt19937& dice, Desk& desk, int killed) {
    operation.verb = "carry on";
    return Errand(operation, dice, desk).resume(killed);
}

void runErrand(Operation& operation, std::mt19937& dice, Desk& desk) {
    std::vector<const Verb*> lots;
    for (const Verb& verb : kVerbs)
        lots.insert(lots.end(), verb.weight * verb.kinds.size(), &verb);

    const std::vector<std::pair<std::string, std::string>> errands = everyErrand();
    for (Errand errand(operation, dice, desk);;) {
        const Verb* verb = nullptr;
        std::string kind;
        // Every other pick goes to an errand that is still wanted. The others go on as usual, since what is wanted
        // may first need what they do: a variance is posted only once it has been allocated.
        if (!operation.wanted.empty() && dice() % 2 == 0) {
            const auto& [name, wantedKind] = errands.at(operation.wanted[dice() % operation.wanted.size()]);
            kind = wantedKind;
            verb = &*std::ranges::find_if(kVerbs, [&](const Verb& candidate) {
                return candidate.name == name && std::ranges::find(candidate.kinds, kind) != candidate.kinds.end();
            });
        } else {
            verb = lots[dice() % lots.size()];
            kind = verb->kinds[dice() % verb->kinds.size()];
        }
        operation.verb = verb->name;
        errand.setKind(kind);
        if ((errand.*verb->script)())
            return;
    }
}

} // namespace korva::test
