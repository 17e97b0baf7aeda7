#include "korva/receipt.h"

#include "common/codes.h"
#include "common/inventory_form.h"
#include "platform/taspo/taspo.h"
#include "receipt_kind.h"

namespace korva {
namespace {

constexpr int kVoidView = 1;

/// Who else has the receipt in the buffer open for change, in words; empty when nobody has.
std::string heldBy(Context& ctx) {
    if (ctx.INT4.Sys == 0)
        return {};
    return ctx.sql.call("HolderOf", "IN", ctx.INT4.SiteID, ctx.INT4.Sys).text();
}

TabApproval approvalOnTab(Context& ctx) {
    return {.approve = {.checks = {refusedByRules(ApprovalWay::Form), approversTurn}},
            .unapprove = {.checks = {orderNotClosed(ctx.INT4.OrderNo,
                                                    "Production Order has been closed||Reopen it first !"),
                                     unapproversTurn()}},
            .trail = {"IN", "Debit Adjustment"},
            .markInView = false};
}

HeaderKind receipt(Context& ctx) {
    return {.name = "FProductReceipt",
            .caption = "Update Receive FG/Product",
            .captionLead = "Receipt - ",
            .rights = rights::FProductReceipt,
            .dateRight = "TrDate",
            .document = Document::inventory(ctx, kReceiptKind),
            .typeFilter = Sql("QZT.TransCode = ? and QZT.UseMF = 1", TransCode::Receipt),
            .lineForm = FPRODUCTRECEIPTDTL,
            .approval = approvalOnTab(ctx),
            .immediate = {.checks = {refusedByRules(ApprovalWay::Immediate), approversTurn}}};
}

/// Everything done while this form is open, in the line form and on the Approval tab too, belongs to one transaction:
/// OK commits it, and any other way out leaves the receipt as it was.
class ReceiptForm : public InventoryForm {
public:
    ReceiptForm(Context& ctx, int voidMode, bool heldElsewhere)
        : InventoryForm(ctx, receipt(ctx)), voidView_(changing() && voidMode == kVoidView),
          heldElsewhere_(heldElsewhere) {
        // The host's default type is primed, but a new receipt opens up only for a type that the user chooses.
        type.blankWhen([this] { return inserting() && !typeChosen_; }).onAccepted([this] {
            typeChosen_ = true;
            applyType();
        });
        order_.mustExist().prompt("Production &Order No:");
        order_.entry.onAccepted([this] { takeOrder(); });
        project_.mustExist().prompt("Project ID:");
        labor_.mustExist().describedBy("LOC:LABORDESC", MFCC.Description).prompt("La&bor ID:");
        shift_.mustExist().describedBy("LOC:SHIFTDESC", MFT.Description).prompt("&Shift:");

        lines
            .SetView(from(INT2).where("INT2.TransCode = ?", TransCode::Receipt),
                     withCostColumns({{"Oper. No", INT2.OrderLineNo, 38},
                                      {"Machine ID", INT2.OrderNo, 48},
                                      {"Item ID", INT2.ItemID, 60},
                                      {"Description", INT2.Description, 110},
                                      {"Qty", INT2.QT, 55},
                                      {"Unit", INT2.UnitID, 25},
                                      {"Inv Qty", INT2.Qty, 55}}))
            .OnNewSelection([this] { Glo.OperSys2 = INT2.Numeric1.whole(); });

        layout(
            tabs(page("&ID", row(form(dateAndTime(), type, number, order_), form(project_, labor_, shift_, manualRef))),
                 exchangeRatePage(), headerNotePage(), footerNotePage(), extraFieldsPage(), approvalPage)
                .named("CURRENTTAB"),
            row(entityRow, stretch()), lines,
            row(lineButtons.row, stretch(), otherRef, entry(INT4.TaxInvoiceNo).prompt("Other Ref. 2 :")), bottomRow());
        writeRules();
    }

private:
    /// The receipt's own rows; the rest come with every header form.
    void writeRules() {
        const HeaderRules::Unless noOrder =
            until(Step::Source, "The order is chosen once the type and date have an exchange rate.");
        const HeaderRules::Unless noCrew =
            until(Step::Crew, "The labour and shift codes are chosen once the receipt has its order.");
        rules.enabled(order_, {whileReadOnly(), noOrder})
            .enabled(project_, {whileReadOnly(), noOrder})
            .shown(project_,
                   {{[this](const HeaderState&) { return QZT.UseProject != 1; }, "The type carries no project."}})
            .enabled(labor_, {whileReadOnly(), noCrew})
            .enabled(shift_, {whileReadOnly(), noCrew})
            .enabled(immediate, {{[](const HeaderState& s) { return !s.inserting; },
                                  "Only a new receipt is approved on OK; a stored one is approved on its tab."},
                                 {[this](const HeaderState&) { return GLO.ImmediateApprove != 1; },
                                  "Approving on OK is switched off for this workstation."}});
        HeaderRules::Row approve = approvalReasons();
        approve.push_back({[](const HeaderState& s) { return !s.periodOpen; }, "The period is closed for approval."});
        approve.push_back(
            {[](const HeaderState& s) { return s.orderClosed; }, "The production order is closed; reopen it first."});
        rules.enabled(approvalPage.button(), std::move(approve));
    }

    std::string orderOfDocument() const override { return INT4.OrderNo; }

    void PrimeFields() override {
        InventoryForm::PrimeFields();
        INT4.TransCode = TransCode::Receipt;
        INT4.Mf = MfMark::ShopFloor;
    }

    bool Init() override {
        if (voidView_)
            showAsVoid();
        if (!InventoryForm::Init())
            return false;
        hideExtraFieldsOfForeignDocument();
        if (inserting()) {
            lines.SetColumnWidth(INT2.UnitPrice, 0);
            lines.SetColumnWidth(INT2.Taxable, 0);
        }
        GLO.TransCode = TransCode::Receipt;
        Glo.OrderNo = INT4.OrderNo;
        return beginTransaction();
    }

    bool TakeCompleted() override {
        if (!InventoryForm::TakeCompleted())
            return false;
        // What the receipt does to its order and to stock is settled first, so that a shortfall that somebody else
        // caused meanwhile is told with the form still open.
        if (transaction_ && !attempt(ctx, [this] { sql.call("SettleHeldWork"); }))
            return false;
        if (!transaction_ || attempt(ctx, [this] { transaction_->commit(); }))
            return true;
        // The lines and marks on the screen are gone with the transaction, so there is nothing to go on with.
        close();
        return false;
    }

    bool HasUnsavedEntries() const override { return edited(); }

    void Kill() override {
        transaction_.reset();
        InventoryForm::Kill();
    }

    bool TakeViewOk() override { return heldElsewhere_ || InventoryForm::TakeViewOk(); }

    /// The tables are shared, not held, and so are the order and the stock: others wait only for this receipt. False
    /// when another user has taken the receipt in hand meanwhile.
    bool beginTransaction() {
        try {
            transaction_.emplace(db);
            db.run("set local lock_timeout = '1s'");
            db.run("lock table MF_OrderDtl, MF_OrderDtlMch in access share mode");
        } catch (const SqlError&) {
            // The receipt can still be worked on, statement by statement like any other document.
            transaction_.reset();
            return true;
        }
        if (viewOnly())
            return true;
        const Value holder = sql.call("HoldDocument", "IN", INT4.SiteID, INT4.Sys);
        if (holder.null())
            return true;
        tell(warning(holder.text()));
        return false;
    }

    bool typeChosen() const override { return (!inserting() || typeChosen_) && InventoryForm::typeChosen(); }

    void rateSettled(RateSource source) override {
        openOrder(true);
        if (source == RateSource::Date)
            openCrew(true);
        openLinesIfOrdered();
    }

    void rateChangedUnderLines() override { openOrder(false); }

    void openOrder(bool open) { reach({Step::Source}, open); }
    void openCrew(bool open) { reach({Step::Crew}, open); }

    void openLinesIfOrdered() {
        if (INT4.OrderNo.empty())
            return;
        openCrew(true);
        openLines();
    }

    void takeOrder() {
        if (order_.entry.changed()) {
            if (refusedForLines(order_.entry))
                return;
            adoptOrder();
        }
        Glo.OrderNo = INT4.OrderNo;
        if (standardRate == 0 || INT4.OrderNo.empty())
            return;
        if (!INT4.LocationID.empty() && !INT4.LocationID2.empty() && !document.hasLines()) {
            storeHeader();
            Reset();
        }
        openLinesIfOrdered();
    }

    void adoptOrder() {
        const auto order = MFOH2.FindWhere("TrNo = ?", INT4.OrderNo);
        if (!order || order->Approved != 1 || order->Status == OrderStatus::Closed)
            return order_.entry.putBack();
        if (project_.shown())
            INT4.ProjectID = order->ProjectID;
        INT4.TrManualRef2 = order->TrManualRef;
        INT4.TaxInvoiceNo = order->TrManualRef2;
    }

    const bool voidView_;
    bool typeChosen_ = false;
    /// Opened for view because another user has it open for change.
    const bool heldElsewhere_;
    std::optional<Transaction> transaction_;

    CodeField& order_ = make<CodeField>(entry(INT4.OrderNo), "LOOKUP:PRODUCTIONORDER", MFOH2.TrNo,
                                        [] { SELECTPRODUCTIONORDER(0, ""); });
    CodeField& project_ = make<CodeField>(entry(INT4.ProjectID), "LOOKUP:PROJECT", QZP2.ProjectID, SELECTMFPROJECT);
    CodeField& labor_ = make<CodeField>(entry(INT4.CustBillTo), "LOOKUP:LABOR", MFCC.CostID, SELECTCOSTCODE);
    CodeField& shift_ = make<CodeField>(entry(INT4.CustSellTo), "LOOKUP:SHIFT", MFT.TimeID, SELECTTIME);
};

} // namespace

void FPRODUCTRECEIPT(int voidMode) {
    runProcedure([&](Context& ctx) {
        // A receipt that another user has open for change can only be looked at until they are done with it.
        bool heldElsewhere = false;
        if (ctx.GLOBALREQUEST == Request::Change || ctx.GLOBALREQUEST == Request::Delete) {
            if (const std::string holder = heldBy(ctx); !holder.empty()) {
                ctx.tell(warning(holder));
                if (ctx.GLOBALREQUEST == Request::Delete) {
                    ctx.GLOBALREQUEST = Request::None;
                    ctx.GLOBALRESPONSE = Response::Cancelled;
                    return;
                }
                ctx.GLOBALREQUEST = Request::View;
                heldElsewhere = true;
            }
        }
        ReceiptForm(ctx, voidMode, heldElsewhere).Run();
    });
}

} // namespace korva
