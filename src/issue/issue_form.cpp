/*
 * Edits the header of one material issue and lists its lines, made against a production order or
 * against a finished-goods receipt. Accepting a type clears the source, and accepting an order or
 * receipt fills the header from it through adoptSource. Both the exchange rate and the source may
 * arrive last, so each path ends in openLinesIfReady, which stores the header and opens the lines
 * only when both are there. RO_, set when a new issue is primed, decides which of the two sources
 * the window shows. Once lines exist, a change of type, order or receipt goes through
 * refusedForLines first.
 */
#include "korva/issue.h"

#include "common/codes.h"
#include "common/inventory_form.h"
#include "common/remarks.h"
#include "issue_approval.h"
#include "issue_source.h"
#include "platform/beldu/beldu.h"
#include "platform/taspo/taspo.h"
#include "platform/vardolinek/vardolinek.h"

namespace korva {
namespace {

// The mode asks for the void view, but it has an effect only while changing() holds; otherwise the
// form ignores it.
constexpr int kVoidView = 1;
constexpr int kCostWidth = 100;
constexpr int kUsersOrdersAtWorkCenter = 99;

// The filter leaves only transaction types that have the issue's TransCode and UseMF = 1. The two
// approval paths differ on purpose: the tab can accept a quantity beyond the plan when a reason is
// given, while approval on OK refuses it.
HeaderKind issue(Context& ctx) {
    return {.name = "FMaterialIssue",
            .caption = "Update Issue Material",
            .captionLead = "Issue - ",
            .rights = rights::FMaterialIssue,
            .document = issueDocument(ctx),
            .typeFilter = Sql("QZT.TransCode = ? and QZT.UseMF = 1", TransCode::Issue),
            .lineForm = FMATERIALISSUEDTL,
            .approval = issueApprovalOnTab(ctx),
            .immediate = issueApprovalOnOk()};
}

/// A new issue opens up step by step: date and type give the exchange rate, the rate opens the order (or the receipt),
/// and that opens the lines.
class IssueForm : public InventoryForm {
public:
    // The base class and the fields declared at the end of the class are built before this body
    // runs, so the handlers and prompts are attached to controls that already exist.
    IssueForm(Context& ctx, int mode) : InventoryForm(ctx, issue(ctx)), voidView_(changing() && mode == kVoidView) {
        type.onAccepted([this] { takeType(); });
        order_.prompt("Production &Order No:");
        order_.entry.onAccepted([this] { takeOrder(); });
        receipt_.prompt("Receipt FG:");
        receipt_.entry.onAccepted([this] { takeReceipt(); });
        project_.mustExist().describedBy("LOC:PROJECTDESC", QZP2.Description).prompt("Project ID:");
        shift_.mustExist().describedBy("LOC:SHIFTDESC", MFT.Description).prompt("&Shift:");
        manualRef.prompt("Manual Ref.:");
        asReceipt_.onAccepted([this] { takeBooking(); });
        entity.prompt("Entity ID :");
        writeRules();

        lines.SetView(from(INT2), withCostColumns({{"Oper. No", INT2.OrderLineNo, 35},
                                                   {"Machine ID", INT2.OrderNo, 0},
                                                   {"Item ID", INT2.ItemID, 70},
                                                   {"Description", INT2.Description, 130},
                                                   {"Qty", INT2.QT, 55},
                                                   {"Unit", INT2.UnitID, 25},
                                                   {"Inv Qty", INT2.Qty, 55}}));
        // Without the right COGS these columns stay hidden; the widths set next apply to the two
        // unit costs only.
        for (const Binding cost : {Binding(INT2.COGSUnit), Binding(INT2.COGSUnit2), Binding(INT2.Taxable)})
            lines.ShowColumnWhen(cost, rights.granted("COGS"));
        lines.SetColumnWidth(INT2.COGSUnit, kCostWidth);
        lines.SetColumnWidth(INT2.COGSUnit2, kCostWidth);
        // On an issue line these two numeric columns hold keys, not amounts: Numeric1 the
        // operation's, InvDiscAmt that of the planned material. They are published as whole
        // numbers for the windows that work on the selected line.
        lines.OnNewSelection([this] {
            Glo.OperSys2 = INT2.Numeric1.whole();
            Glo.BOMLinePK = INT2.InvDiscAmt.whole();
        });

        layout(
            tabs(page("&ID", row(form(row(date, time.readOnly()), type, number, order_, receipt_,
                                      row(output("LOC:ITEMID", source_.itemId).width(15).prompt("Item ID:"),
                                          output("LOC:ITEMDESCRIPTION", source_.itemDescription).width(25)),
                                      row(output("LOC:MCID", source_.machineId).width(15).prompt("Machine ID:"),
                                          output("LOC:MCDESCRIPTION", source_.machineDescription).width(25))),
                                 form(project_, manualRef, shift_, asReceipt_))),
                 exchangeRatePage(), headerNotePage(), footerNotePage(), extraFieldsPage(),
                 documentRemarksTab(*this, rights, {RemarkApp::Inventory, INT4.SiteID, INT4.Sys}, FMFADDITIONALREMARK),
                 approvalPage)
                .named("CURRENTTAB"),
            row(entityRow, exception_), lines,
            row(lineButtons.row, stretch(), otherRef.readOnly(),
                entry(INT4.TaxInvoiceNo).prompt("Other Ref. 2 :").readOnly()),
            bottomRow());
    }

private:
    /// The issue's own rows; the rest come with every header form.
    void writeRules() {
        // RO_ is read each time the rule is asked, not when it is written: the rules are set up in
        // the constructor, before PrimeFields has decided RO_ for a new issue.
        const auto receiptBased = [this](const HeaderState&) { return INT4.RO_ != 0; };
        // The step is opened and closed by openSource, which follows the standard rate.
        const HeaderRules::Unless noSource =
            until(Step::Source, "The order or receipt is chosen once the type and date have an exchange rate.");
        // Each entry pairs a condition with the reason that applies while it holds, so the
        // conditions name what stands against a control, not what allows it. The order and the
        // receipt carry opposite conditions on RO_, so exactly one of the two is shown.
        rules
            // A closed period leaves the date open: a date outside it is refused by the date's own rule.
            .enabled(date,
                     {{[](const HeaderState& s) { return s.locked; }, "The issue is approved, or on its way there."},
                      {[](const HeaderState& s) { return s.void_; }, "The issue is void."},
                      {[](const HeaderState& s) { return !s.inserting && !s.has("Trdate"); },
                       "Once the issue is stored, its date is changed only with the right Trdate."},
                      {[](const HeaderState& s) { return s.withLines && !(s.inserting && !s.has("Trdate")); },
                       "The date is fixed once the issue has a line."}})
            .enabled(order_, {whileReadOnly(), noSource})
            .shown(order_, {{receiptBased, "A receipt-based issue names the receipt, not the order."}})
            .enabled(receipt_, {whileReadOnly(), noSource})
            .shown(receipt_, {{std::not_fn(receiptBased), "Only a receipt-based issue names a receipt."}})
            .enabled(project_, {whileReadOnly(), noSource})
            .shown(project_,
                   {{[this](const HeaderState&) { return QZT.UseProject != 1; }, "The type carries no project."}})
            .enabled(shift_, {whileReadOnly()})
            .shown(shift_, {{[this](const HeaderState&) { return !shiftShown_; }, "The plant does not note shifts."}})
            .enabled(exception_, {whileReadOnly()})
            .shown(exception_, {{[](const HeaderState& s) { return !s.has("Qty Exception App."); },
                                 "A quantity beyond the plan is excused only with the right Qty Exception App."}})
            .enabled(manualRef, {whileReadOnly(),
                                 {[this](const HeaderState&) { return !INT4.InvoiceNo.empty(); },
                                  "A receipt-based issue takes its reference from the receipt."}})
            .shown(asReceipt_, {{[](const HeaderState& s) { return s.rights->restricted("Restrict IM as RFG"); },
                                 "Issuing as a receipt of product is restricted for this login."}})
            .enabled(asReceipt_, {{[](const HeaderState& s) { return !s.inserting; },
                                   "Only a new issue is booked as a receipt of product."},
                                  {receiptBased, "A receipt-based issue is not booked as a receipt of product."},
                                  {[](const HeaderState& s) { return s.withLines; },
                                   "The booking is fixed once the issue has a line."}})
            .enabled(entity, {whileReadOnly()})
            .enabled(immediate, {{[](const HeaderState& s) { return !s.inserting; },
                                  "Only a new issue is approved on OK; a stored one is approved on its tab."},
                                 {[this](const HeaderState&) { return GLO.ImmediateApprove != 1; },
                                  "Approving on OK is switched off for this workstation."}});
        // The approve button starts from the shared reasons and gets two more, so the list has to
        // be complete before it is moved into the rules.
        HeaderRules::Row approve = approvalReasons();
        approve.push_back({[](const HeaderState& s) { return !s.periodOpen; }, "The period is closed for approval."});
        approve.push_back(
            {[](const HeaderState& s) { return s.orderClosed; }, "The production order is closed; reopen it first."});
        rules.enabled(approvalPage.button(), std::move(approve));
    }

    std::string orderOfDocument() const override { return INT4.OrderNo; }

    // The base primes first, so the values set here win. Any setting other than 0 becomes exactly
    // 1, for instance 2 gives RO_ = 1, because the line figures compare RO_ with 1. The choice is
    // made once for each new issue and then stays with it, whatever the setting becomes later.
    void PrimeFields() override {
        InventoryForm::PrimeFields();
        INT4.TransCode = TransCode::Issue;
        INT4.Mf = MfMark::ShopFloor;
        INT4.RO_ = GETCONFIG(ctx, "MF_IssueMatBasedOnReceiptFG", 0) != 0 ? 1 : 0;
    }

    // Everything after the base call is done only when the base has succeeded. A plant without the
    // MorvinOption setting shows the shift, since the default is "1" and only "0" hides it.
    bool Init() override {
        if (voidView_)
            showAsVoid();
        if (!InventoryForm::Init())
            return false;
        hideExtraFieldsOfForeignDocument();
        shiftShown_ = GETCONFIG(ctx, "MorvinOption", "1") != "0";
        // Width 0 hides the price column, for a new issue as well as where the warehouse shows no
        // prices.
        if (inserting() || !warehouseShowsPrices())
            lines.SetColumnWidth(INT2.UnitPrice, 0);
        // A stored issue already has its source, so its item and machine are looked up here; a
        // later choice refreshes them in adoptSource.
        source_ = describeSource(ctx, INT4.OrderNo, INT4.InvoiceNo);
        return true;
    }

    /// Keeps the windows that this one opens told of the issue in hand.
    void TakeEvent() override {
        GLO.TransCode = INT4.TransCode;
        Glo.OrderNo = INT4.OrderNo;
    }

    bool stampsChanges() const override { return false; }

    // A standard rate of 0 counts as no rate and closes the source. The second call matters when
    // an order was already chosen before the rate was settled: its lines open now, without the
    // order being entered again.
    void rateSettled(RateSource) override {
        openSource(standardRate != 0);
        openLinesIfReady();
    }

    // The source stays closed until rateSettled opens it again with a rate other than 0.
    void rateChangedUnderLines() override { openSource(false); }

    void openSource(bool open) { reach({Step::Source}, open); }

    // The old source must be gone before applyType runs: should that settle a rate,
    // openLinesIfReady finds an empty OrderNo and leaves the lines closed. With the clearing last,
    // the lines could open for an order picked under the previous type.
    void takeType() {
        if (!type.changed() || refusedForLines(type))
            return;
        // All of these can come from the order or receipt, which was checked against the work
        // centre of the previous type. InvoiceNo is the number of the receipt.
        for (std::string* field : {&INT4.OrderNo, &INT4.InvoiceNo, &INT4.ProjectID, &INT4.TrManualRef,
                                   &INT4.TrManualRef2, &INT4.TaxInvoiceNo, &INT4.LocationID})
            field->clear();
        source_ = {};
        project_.refresh();
        // Without an order there is nothing to issue to.
        openLines(false);
        applyType();
    }

    // The order is checked in two stages, first that it is running and in the user's ranges, then
    // that this user may issue to it at the type's work centre. Header fields are filled only
    // after both, so a refused order leaves the references and the location as they were.
    void takeOrder() {
        if (!order_.entry.changed() || refusedForLines(order_.entry))
            return;
        const auto order = runningOrderInRanges(ctx, INT4.OrderNo);
        if (!order) {
            // The order as it was still gets its lines, should it be waiting for them.
            order_.entry.putBack();
            return openLinesIfReady();
        }
        if (!mayIssueTo(ctx, *order, QZT.WCID))
            return order_.entry.putBack();
        if (GETCONFIG(ctx, "MF_AllowIssueMatServOrder", 0) == 1 &&
            (order->TransCode == MfTransCode::ProductionOrder || order->TransCode == MfTransCode::ServiceOrder))
            INT4.OrderNo = order->TrNo;
        // The order's references move one place along: its first becomes the issue's second and
        // its second goes to TaxInvoiceNo. That leaves TrManualRef free for the user to type.
        // takeReceipt copies field to field instead, and its manual reference is then locked.
        INT4.TrManualRef2 = order->TrManualRef;
        INT4.TaxInvoiceNo = order->TrManualRef2;
        INT4.LocationID = firstWorkCenterLocation(ctx, INT4.OrderNo);
        adoptSource(order->ProjectID);
    }

    // The receipt brings its order with it, so OrderNo is filled in both kinds of issue and the
    // lines and lookups can rely on it. The location is found differently here: it is the order's
    // own, not that of its first work centre.
    void takeReceipt() {
        if (!receipt_.entry.changed() || refusedForLines(receipt_.entry))
            return;
        const auto receipt = receiptToIssueFor(ctx, INT4.InvoiceNo);
        if (!receipt)
            return receipt_.entry.refuse();
        if (!orderIsUsersAt(ctx, receipt->OrderNo, QZT.WCID))
            return receipt_.entry.putBack();
        INT4.OrderNo = receipt->OrderNo;
        INT4.TrManualRef = receipt->TrManualRef;
        INT4.TrManualRef2 = receipt->TrManualRef2;
        INT4.TaxInvoiceNo = receipt->TaxInvoiceNo;
        INT4.LocationID = machinedOrderLocation(ctx, INT4.OrderNo);
        adoptSource(receipt->ProjectID);
    }

    // The last step of both takeOrder and takeReceipt. The caller must have set OrderNo, and
    // InvoiceNo where there is a receipt, since the display and the lines go by them. A project
    // that the type does not use is not copied.
    void adoptSource(const std::string& projectId) {
        if (project_.shown())
            INT4.ProjectID = projectId;
        project_.refresh();
        source_ = describeSource(ctx, INT4.OrderNo, INT4.InvoiceNo);
        // Set here as well as in TakeEvent, so that the new number is known before the lines open.
        Glo.OrderNo = INT4.OrderNo;
        openLinesIfReady();
    }

    // Opens but never closes: with a rate of 0 or no order it simply returns, and callers that
    // want the lines shut do so themselves. The header is stored first because the lines belong to
    // it by SiteID and Sys; when lines exist already, it is not stored again here.
    void openLinesIfReady() {
        if (standardRate == 0 || INT4.OrderNo.empty())
            return;
        if (!INDETAILSEXIST(ctx, INT4.SiteID, INT4.Sys))
            storeHeader();
        openLines();
    }

    /// Lines of one booking mean nothing under the other.
    void takeBooking() {
        // The check box has already written Pos_ when this runs. Ticking it gives Pos_ 1 and the
        // receipt's TransCode, after which the approval no longer treats the issue as taking
        // material from the plan; unticking it restores the issue's code.
        db.run("delete from INTransDtl where ?", document.key());
        INT4.TransCode = INT4.Pos_ == 1 ? TransCode::Receipt : TransCode::Issue;
        Reset();
    }

    const bool voidView_;
    bool shiftShown_ = true;
    SourceDisplay source_;

    // Both lookups read QZT.WCID when they are opened, not when the field is made, so they follow
    // the type chosen at that moment.
    CodeField& order_ = make<CodeField>(entry(INT4.OrderNo), "LOOKUP:PRODUCTIONORDER", MFOH2.TrNo,
                                        [this] { SELECTPRODUCTIONORDER_ISSUE(kUsersOrdersAtWorkCenter, QZT.WCID); });
    CodeField& receipt_ = make<CodeField>(entry(INT4.InvoiceNo), "LOOKUP:RECEIPT", COS.TrNo,
                                          [this] { SELECTRECEIPTFG_ISSUE(kUsersOrdersAtWorkCenter, QZT.WCID); });
    CodeField& project_ = make<CodeField>(entry(INT4.ProjectID), "LOOKUP:PROJECT", QZP2.ProjectID, SELECTMFPROJECT);
    // The shift is kept in CustSellTo, so that column holds a time ID on an issue, not a customer.
    CodeField& shift_ = make<CodeField>(entry(INT4.CustSellTo), "LOOKUP:SHIFT", MFT.TimeID, SELECTTIME);
    Control& asReceipt_ = check(INT4.Pos_, " Issue Material as Receive Product");
    // Approval on the tab reads both fields: with QtyException = 1 it can record the exception
    // together with the reason.
    Control& exception_ = row(check(INT4.QtyException, "Quantity Exceeds Exception"),
                              entry(INT4.QtyExceptReason).width(30).prompt("Reasons of Qty Exception :"));
};

} // namespace

void FMATERIALISSUE(int mode) {
    runWindow<IssueForm>(mode);
}

} // namespace korva
