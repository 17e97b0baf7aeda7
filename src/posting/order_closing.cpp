/*
 * Closes or reopens production orders over a range of requests and orders. An OrderMove holds what
 * differs between the two, so one dialog serves both. Init turns the user away if the period's
 * status forbids the move, and presets the ranges; moveOrders sends them in a single call. The
 * order lists are filtered by the request range, so the requests have to be settled first and the
 * order lists read again after a change.
 */
#include "common/codes.h"
#include "common/period.h"
#include "common/rights_mask.h"
#include "korva/posting.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/file_drop.h"
#include "progress_line.h"

#include <fmt/core.h>

namespace korva {
namespace {

/// Closing or reopening.
struct OrderMove {
    const char* procedure;
    const char* caption;
    RightsKey rights;
    bool closes;
    /// The status of the orders that it takes, and the column that marks the requests which have any.
    int status;
    const char* requestMark;
    /// The status of the current period that must be 0.
    int record::QZPeriod::*periodStatus;
    const char* periodClosed;
    const char* waitText;
    const char* report;
};

const OrderMove kClosing{.procedure = "PClosePO",
                         .caption = "Close Production Order",
                         .rights = rights::PClosePO,
                         .closes = true,
                         .status = OrderStatus::Received,
                         .requestMark = "AllowClose_",
                         .periodStatus = &record::QZPeriod::Status,
                         .periodClosed = "Cannot close Production Order because current MF period is closed!",
                         .waitText = "Please wait, Closing production order ...",
                         .report = "Closing {} production order success"};

// The counterpart of kClosing: it takes orders whose status is Closed, and depends on the period's
// GL_Status where closing depends on Status.
const OrderMove kReopening{.procedure = "PReopenPO",
                           .caption = "Reopen Production Order",
                           .rights = rights::PReopenPO,
                           .closes = false,
                           .status = OrderStatus::Closed,
                           .requestMark = "AllowReopen_",
                           .periodStatus = &record::QZPeriod::GL_Status,
                           .periodClosed = "Cannot reopen Production Order because current GL period is closed!",
                           .waitText = "Please wait, Reopen production order ...",
                           .report = "Reopen {} production order success"};

/// The lists work directly on the values that are sent, so a run covers exactly the ranges on the screen.
class OrderMoveDialog : public WindowManager {
public:
    OrderMoveDialog(Context& ctx, const OrderMove& move)
        : WindowManager(ctx, move.procedure, move.caption), move_(move), rights_(*this, move.rights) {
        // When reopening, the date is not shown and closeDate_ stays empty, though it is still
        // passed to the routine.
        Control& date = entry("LOC:DATE", closeDate_, "d6-").prompt("&Date Close:").required().show(move.closes);
        date.onAccepted([this, &date] { takeDate(date); });
        Control& ignore = check("LOC:IGNORE", ignore_, " Ignore check Issue Material and Receipt FG");
        ignore.shownWhen([this] { return mayIgnore(); });
        for (FileDropClass* request : {&fromRequestList_, &toRequestList_})
            request->onAccepted([this] {
                // Without the reset these lists would go on offering the orders of the former
                // request range.
                fromOrderList_.ResetQueue();
                toOrderList_.ResetQueue();
            });
        if (move.closes)
            fromOrderList_.DefaultFill();
        ok_.onAccepted([this] { moveOrders(); });

        layout(form(date, range("Production &Request No:", fromRequestList_, toRequestList_),
                    range("Production Order &No:", fromOrderList_, toOrderList_)),
               ignore, progress_, row(stretch(), ok_, cancelButton("CANCEL", "&Cancel")));
    }

private:
    bool Init() override {
        const Period period = currentPeriod(ctx);
        // periodStatus is a pointer to member, so this reads Status or GL_Status of the period,
        // whichever the move names. Another value than 0 ends Init with false after the warning.
        if (period.*move_.periodStatus != 0) {
            tell({move_.periodClosed, "Warning", MessageIcon::Exclamation});
            return false;
        }
        if (move_.closes)
            closeDate_ = period.EndDate;

        attempt(ctx, [this] {
            // The requests come first because orders() filters by fromRequest_ and toRequest_,
            // which are still empty until this line has run. A failed query does not keep the
            // dialog from opening, as Init returns true all the same.
            readRange(fromRequest_, toRequest_, Sql("select TrNoSeq ?", requests()));
            readRange(fromOrder_, toOrder_, Sql("select TrNo ?", orders()));
        });
        return true;
    }

    // The mark is a column name and so has to be wrapped in Sql; closing gives "where AllowClose_
    // = 1". The piece begins at "from", so that callers can put their own columns before it.
    Sql requests() const { return Sql("from DBA.vMF_PRTransHdr where ? = 1", Sql(move_.requestMark)); }

    // An order is tied to its request by TrManualRef2. The range is read when the statement is
    // built, which is why orderList builds it inside its lambda and not once at the start.
    Sql orders() const {
        return Sql("from DBA.MF_OrderHdr where Status = ? and TrManualRef2 between ? and ?", move_.status, fromRequest_,
                   toRequest_);
    }

    // The alias "n (Number)" renames the single column, so one statement serves both TrNoSeq and
    // TrNo. Trimmed numbers are text and compare as text, where "10" comes before "9". If nothing
    // matches, the aggregates still return one row, of nulls.
    void readRange(std::string& first, std::string& last, const Sql& numbers) {
        const Rows ends = db.run("select min(trim(Number)), max(trim(Number)) from (?) n (Number)", numbers);
        first = ends.first(0).text();
        last = ends.first(1).text();
    }

    FileDropClass& requestList(std::string name, std::string& number) {
        return make<FileDropClass>(std::move(name), number, [this] {
            return Sql("select TrNoSeq, TrNoSeq ? and Approved = 1 order by 1", requests());
        });
    }

    FileDropClass& orderList(std::string name, std::string& number) {
        return make<FileDropClass>(std::move(name), number, [this] {
            return Sql("select TrNo, TrNo ? and TransCode = ? order by 1", orders(), MfTransCode::ProductionOrder);
        });
    }

    Control& range(std::string prompt, Control& first, Control& last) {
        return row(first.prompt("From").width(20), last.prompt("To").width(20)).prompt(std::move(prompt));
    }

    // Asked both for showing the box and for sending its value, so a tick does not count when
    // reopening or when the login is restricted.
    bool mayIgnore() const { return move_.closes && !rights_.restricted("Restrict Ignore"); }

    // A date outside the period is emptied, not corrected, and the user is sent back to enter
    // another. Without a current period any date passes.
    void takeDate(Control& date) {
        const Period period = currentPeriod(ctx);
        if (!period.exists || closeDate_.within(period.StartDate, period.EndDate))
            return;
        tell({"Date close must be betweem start-date and end-date of current period", "Close Production Order",
              MessageIcon::Exclamation});
        closeDate_ = {};
        date.select();
    }

    void moveOrders() {
        if (!acceptAll())
            return;
        for (FileDropClass* list : {&fromRequestList_, &toRequestList_, &fromOrderList_, &toOrderList_})
            if (list->choice() < 0)
                return list->select();

        // Keeps a second press from starting another run during this one. It is not enabled again,
        // because runAndClose closes the dialog even after a refusal.
        ok_.disable();
        runAndClose(*this, progress_, move_.waitText, [this] {
            // The result is the number for the report: 7 gives "Closing 7 production order
            // success".
            const Value moved = sql.call("MF_ClosePO", fromRequest_, toRequest_, fromOrder_, toOrder_, move_.closes,
                                         closeDate_, ignore_ != 0 && mayIgnore(), GLO.CurrentLogin);
            return Message{fmt::format(fmt::runtime(move_.report), moved.integer()), "Process",
                           MessageIcon::Information};
        });
    }

    const OrderMove& move_;
    const RightsMask rights_;
    const CountedWindow counted_;

    // The lists below are bound to these strings, which therefore have to be declared, and so
    // initialized, before them.
    Date closeDate_;
    std::string fromRequest_;
    std::string toRequest_;
    std::string fromOrder_;
    std::string toOrder_;
    int ignore_ = 0;

    FileDropClass& fromRequestList_ = requestList("LOC:REQUESTNO1", fromRequest_);
    FileDropClass& toRequestList_ = requestList("LOC:REQUESTNO2", toRequest_);
    FileDropClass& fromOrderList_ = orderList("LOC:ORDERNO1", fromOrder_);
    FileDropClass& toOrderList_ = orderList("LOC:ORDERNO2", toOrder_);
    ProgressLine& progress_ = make<ProgressLine>();
    Control& ok_ = okButton("OK", "&OK");
};

} // namespace

void PClosePO() {
    runWindow<OrderMoveDialog>(kClosing);
}

void PReopenPO() {
    runWindow<OrderMoveDialog>(kReopening);
}

} // namespace korva
