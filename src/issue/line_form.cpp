/*
 * Runs the window in which one line of a material issue is inserted or changed. The controls write
 * into the line buffer INT2, and accepting one calls a take method: the operation settles the
 * location and the operation key, the item is checked and stored against that key, and the
 * quantities used and set up end in takeQuantities. That method derives the total, checks the
 * stock, stores a line that is not kept by lot and then reads the plan figures, which are worked
 * out from the stored line. Because editing already saves, Cancel has to write the opening copy
 * back.
 */
#include "common/inventory_line_form.h"
#include "common/line_quantity.h"
#include "common/remarks.h"
#include "korva/issue.h"
#include "line_figures.h"
#include "line_items.h"
#include "platform/beldu/beldu.h"
#include "platform/vardolinek/lot_form.h"
#include "platform/vardolinek/vardolinek.h"

#include <algorithm>
#include <fmt/core.h>

namespace korva {
namespace {

/// PosCode of the lines of an issue that is booked as a product receipt.
constexpr int kReceivedProduct = 55;

constexpr int kQuantityWidth = 14;
constexpr int kUnitWidth = 8;

/// One line of a material issue. It is stored as it is edited, so that its lots and remarks can refer to it and the
/// stock and plan figures beside it are the database's own.
class IssueLineForm : public InventoryLineForm {
public:
    explicit IssueLineForm(Context& ctx)
        : InventoryLineForm(ctx, {.name = "FMaterialIssueDtl",
                                  .caption = "Update Issue Detail",
                                  .rights = rights::FMaterialIssueDtl,
                                  .kind = "Issue Material"}) {
        const auto saved = [this] { return !inserting(); };
        const auto hasPlan = [this] { return !asReceipt(); };
        const auto frozen = [this] { return readOnly(); };

        // While inserting, the operation can be entered until one is found: a key other than 0
        // disables the field, since the item is then checked against that operation. On a stored
        // line the field is enabled but read-only.
        operation_.enabledWhen([this] { return !inserting() || operationKey_ == 0; }).readOnlyWhen(saved);
        operation_.entry.width(kUnitWidth).onAccepted([this] { takeOperation(); });
        fromPlan_.enabledWhen([this] { return inserting(); }).shownWhen(hasPlan).onAccepted([this] {
            takePlanOption();
        });
        itemCode_.readOnlyWhen(saved);
        itemCode_.entry.onAccepted([this] { takeItem(); });
        used_.readOnlyWhen([this] { return byLot_; }).onAccepted([this] { takeUsed(); });
        setup_.onAccepted([this] { takeSetup(); });
        unit_.enabledWhen([this] { return !byLot_ && item_.VolumeItem == 0; }).onAccepted([this] { takeQuantities(); });
        editExtraFields.named("BUTTON18").shownWhen([this] { return changing(); });

        Control& general = page(
            "&General",
            fields_.contain({
                &row(
                    operation_.prompt("&Operation No:"),
                    row(fromPlan_).named("GROUPUSEITEMFROMPLAN").shownWhen(rights.unrestricted("Restrict  Item Plan"))),
                &row(itemCode_.prompt("I&tem ID:"), label("( Allow Minus )")
                                                        .named("STRING6")
                                                        .shownWhen([this] { return location_.AllowMinus == 1; })
                                                        .keepRoom()),
                &entry(INT2.Description).prompt("Description:").width(50).enabledWhen([this] { return !hasItem(); }),
                &row(figure("LOC:MAXQTY", plan_.estimate).prompt("Quantity Estimate:"),
                     figure("LOC:QTYOUTSTANDING", plan_.outstanding).prompt("Qty Outstanding:"),
                     unitText("LOC:STRINGUNITID", plan_.unit))
                     .named("GROUPQTYEST")
                     .shownWhen(hasPlan)
                     .keepRoom(),
                &usedRow_,
                &setupRow_,
                &totalRow_,
                &row(entry(INT2.QTY2).prompt("Secondary Qty:").width(kQuantityWidth).enabledWhen([this] {
                    return !item_.UNIT2.empty();
                }),
                     unitText("INI26:UNIT2", item_.UNIT2)),
                &row(figure("LOC:REMQTY", plan_.remaining).prompt("Remaining Qty:"),
                     unitText("LOC:STRINGUNITID:2", plan_.unit))
                     .named("GROUPQTYREMAIN")
                     .shownWhen(hasPlan)
                     .keepRoom(),
                &entry(INT2.Remarks).prompt("&Remarks:").width(50),
            }),
            lotGroup([this] { FINTRANSLOT(0, 0, 0, stockAvailableTo(this->ctx, INT2)); }, [this] { takeQuantities(); })
                .shownWhen([this] { return byLot_; })
                .keepRoom());

        layout(tabs(general.readOnlyWhen(frozen),
                    volumeTab([this] { takeQuantities(); }).readOnlyWhen(frozen).shownWhen([this] {
                        return item_.VolumeItem == 1;
                    }),
                    extraFieldsPage,
                    lineRemarksTab(*this, rights, {RemarkApp::Inventory, INT2.SiteID, INT2.Sys, &INT2.LineNo},
                                   "Numeric Remarks", FMFADDITIONALREMARKDTL)),
               buttonRow());
    }

private:
    bool asReceipt() const { return INT4.Pos_ == 1; }
    bool hasItem() const { return !item_.ItemID.empty(); }

    // Opening.

    void PrimeFields() override {
        InventoryLineForm::PrimeFields();
        INT2.ProjectID = GLO.DefaultProjectID;
        INT2.LocationID = order_.LocationID;
        INT2.LocationID2 = INT4.LocationID2;
    }

    bool Init() override {
        // Read before the base class's Init, because PrimeFields takes the location from order_.
        // An order number that is not found gives an empty record and no failure.
        order_ = MFOH2.FindWhere("TrNo = ?", INT4.OrderNo).value_or(record::MF_OrderHdr{});
        if (!InventoryLineForm::Init())
            return false;
        if (asReceipt())
            INT2.PosCode = kReceivedProduct;
        location_ = INL.Find(INT2.LocationID).value_or(record::INLOCATION{});
        Glo.OperSys2 = operationKey_ = keyOfOperation();
        Glo.BOMLinePK = plannedMaterialKey(INT2);
        if (inserting()) {
            Glo.UseBOMIssue = !asReceipt() && GETCONFIG(ctx, "MF_UseBOMIssue", 0) != 0;
            return true;
        }

        Glo.UseBOMIssue = Glo.BOMLinePK != 0;
        // The copy is taken before any edit. Cancel writes it back, and asLeft compares against it
        // until editing has stored the line once.
        opened_ = INT2;
        const auto item = INI26.Find(INT2.ItemID).value_or(record::INItem{});
        showItem(item, keptByLot(item, location_));
        showInventoryShares();
        showPlan();
        return true;
    }

    // The operation.

    int keyOfOperation() {
        // 0 stands for no operation and is given for numbers below 1 without a query. Otherwise
        // the key is looked up within the order held in order_.
        return INT2.OrderLineNo < 1
                   ? 0
                   : sql.integer("select Sys2 from DBA.MF_OrderDtl where SiteID = ? and Sys = ? and OperNo = ?",
                                 order_.SiteID, order_.Sys, INT2.OrderLineNo);
    }

    void takeOperation() {
        // The material goes out from where the order stands now, whatever the line was primed with.
        INT2.LocationID = sql.text("select LocationID from DBA.MF_OrderHdr where TrNo = ?", INT4.OrderNo);
        location_ = INL.Find(INT2.LocationID).value_or(record::INLOCATION{});
        Glo.OperSys2 = operationKey_ = keyOfOperation();
        if (operationKey_ != 0)
            return;
        tell({fmt::format("Operation number {} not found", INT2.OrderLineNo), "Material Issue",
              MessageIcon::Information});
        operation_.entry.refuse();
    }

    // The item.

    void takePlanOption() {
        if (!hasItem())
            return;
        // The option stands only once the item that was checked under the other one is gone.
        const int chosen = Glo.UseBOMIssue;
        // The tick goes back to its old state before the question, so that answering No leaves
        // option and item together as they were. chosen carries the new state until the old item
        // is gone.
        fromPlan_.putBack();
        if (!ask({"Changing this option will reset detail item.|Do you want to continue?", "Question",
                  MessageIcon::Question}))
            return;
        storeItem({}, "", 0);
        Glo.UseBOMIssue = chosen;
        INT2.Remarks.clear();
        showItem({}, false);
        showInventoryShares();
        showPlan();
        Reset();
    }

    void takeItem() {
        // An unchanged code must not go further: storeItem would delete the line's lots and set
        // its quantities to 0.
        if (INT2.ItemID == item_.ItemID)
            return;
        // Until the new item is stored the line keeps the old one, whatever goes wrong on the way.
        const record::INTransDtl proposed = INT2;
        INT2.ItemID = item_.ItemID;

        const auto item = INI26.Find(proposed.ItemID);
        if (!item || item->Blocked != 0)
            return itemCode_.entry.select();
        // proposed is used from here on, since INT2 carries the old item again. No value means
        // that the item is not planned at this operation, and the key stored below is then 0.
        const auto material = plannedMaterialOf(ctx, proposed, operationKey_);
        if (const auto refusal = refusalOfItem(ctx, INT4, proposed, Glo.UseBOMIssue == 1, material.has_value())) {
            tell(*refusal);
            return itemCode_.entry.select();
        }

        const bool byLot = !asReceipt() && keptByLot(*item, location_) && location_.AllowMinus == 0;
        // Say the inventory unit is KG and the plan uses G: a lot-kept item is issued in KG, a
        // planned one without lots in G, and one with neither in KG. A volume item without lots
        // takes its volume unit even when planned.
        std::string unit = item->Inventory_Unit;
        if (!byLot && item->VolumeItem == 1)
            unit = item->VolumeUnit;
        else if (!byLot && material)
            unit = material->UnitID;
        storeItem(*item, unit, material ? material->PKSys : 0);
        showItem(*item, byLot);
        showPlan();
        Reset();

        // storeItem has set the quantities to 0. A receipt gets back what was typed before, an
        // item without lots gets a proposal, and a lot-kept one stays at 0 for now.
        if (asReceipt()) {
            INT2.QTYUSED = proposed.QTYUSED;
            INT2.QTYSETUP = proposed.QTYSETUP;
        } else if (!byLot) {
            INT2.QTYUSED = defaultQuantity();
        }
        takeQuantities();
    }

    /// Gives back all that the line has taken, and starts it anew on this item.
    void storeItem(const record::INItem& item, const std::string& unit, int materialKey) {
        // A rollback undoes the deleted lots and the stored line in the database but not the
        // buffer in memory, so the buffer is restored separately. The handler is registered before
        // the first change.
        const FileManager::Saved before = INT2.SaveBuffer();
        db.atomically([&] {
            db.onRollback([this, before] { INT2.RestoreBuffer(before); });
            db.run("delete from DBA.INTransLot where SiteID = ? and Sys = ? and LineNo = ?", INT2.SiteID, INT2.Sys,
                   INT2.LineNo);
            INT2.QTYUSED = INT2.QTYSETUP = INT2.QT = INT2.Qty = INT2.QTY2 = INT2.GrossAmt = INT2.NetAmt = 0;
            INT2.ItemID = item.ItemID;
            INT2.Description = item.Description;
            INT2.UnitID = unit;
            INT2.InvDiscAmt = materialKey;
            INT2.Update();
        });
        Glo.BOMLinePK = materialKey;
    }

    void showItem(const record::INItem& item, bool byLot) {
        item_ = item;
        stockUnit_ = item.VolumeItem == 1 ? item.VolumeUnit : item.Inventory_Unit;
        // The unit list is built on item_.UnitSetID, so item_ must be set before the list is
        // refilled.
        unit_.ResetQueue();

        // Lots give the total, and the clerk says how much of it went on setting up. So the total comes first there.
        byLot_ = byLot;
        total_.prompt("QT:");
        if (byLot)
            fields_.reorder({&totalRow_, &usedRow_, &setupRow_});
        else
            fields_.reorder({&usedRow_, &setupRow_, &totalRow_});
    }

    // The quantities.

    /// What is outstanding, as far as the stock goes.
    Decimal defaultQuantity() {
        // The stock is converted from the inventory unit to the line's unit before it is compared.
        // With 50 outstanding, a stock of 30 gives 30 and a stock of 80 gives 50; an outstanding
        // quantity of -5 gives 0. An item that is not planned has 0 outstanding and so starts at
        // 0.
        const Decimal stock =
            INGETCONVUNIT(ctx, item_.UnitSetID, item_.Inventory_Unit, INT2.UnitID, stockAvailableTo(ctx, INT2));
        return std::max(Decimal(), std::min(stock, plan_.outstanding));
    }

    bool refusedAsNegative(Control& field) {
        if (field.binding().get().decimal() >= 0)
            return false;
        tell(exclamation("Minus Qty is not allowed", "Minus Quantity"));
        field.refuse();
        return true;
    }

    void takeUsed() {
        if (!refusedAsNegative(used_))
            takeQuantities();
    }

    void takeSetup() {
        if (refusedAsNegative(setup_))
            return;
        if (byLot_ && INT2.QTYSETUP > INT2.QT) {
            tell(exclamation("Qty Setup must be smaller than or equal with Qty Total", "Qty Setup"));
            return setup_.refuse();
        }
        // takeQuantities works out setup from used, so used must be set first. With a total of 10
        // and a setup of 3 typed, used becomes 7 and setup comes out as 3 again; with used left at
        // 10, setup would fall back to 0.
        if (byLot_)
            INT2.QTYUSED = INT2.QT - INT2.QTYSETUP;
        takeQuantities();
    }

    void takeQuantities() {
        if (!hasItem())
            return;
        if (byLot_) {
            // By lot the total is given and used yields to it. If the total falls from 10 to 6
            // while 7 are used, used becomes 6 and setup 0; if it rises to 12, used stays 7 and
            // setup becomes 5.
            INT2.QTYUSED = std::min(INT2.QTYUSED, INT2.QT);
            INT2.QTYSETUP = INT2.QT - INT2.QTYUSED;
        } else {
            INT2.QT = INT2.QTYUSED + INT2.QTYSETUP;
        }
        // Comes after QT is settled and before the stock check, which compares INT2.Qty.
        deriveFromTotal(ctx, item_, INT2);
        showInventoryShares();
        if (refusedForStock())
            return;
        if (!byLot_)
            storeEdits();
        showPlan();
    }

    void storeEdits() {
        db.atomically([this] {
            if (changing()) {
                // The issue is locked before the stored line is compared, so that another form
                // taking the same lock cannot change the line between check and update. If a
                // foreign quantity is found, this edit still overwrites it, but opened_ becomes
                // that line and Cancel goes back to it, not to an older state.
                INT4.Lock();
                if (const auto stored = INT2.Find(INT2.SiteID, INT2.Sys, INT2.LineNo); stored && !asLeft(*stored))
                    opened_ = *stored;
            }
            INT2.Update();
        });
        written_ = INT2;
    }

    /// False when another user has given the line a quantity since this form last read or wrote it.
    bool asLeft(const record::INTransDtl& stored) const {
        // Quantity and unit alone are compared: 12 KG stored against 10 KG left here counts as a
        // foreign change, while altered remarks beside the same 10 KG do not.
        const record::INTransDtl& left = written_ ? *written_ : opened_;
        return stored.QT == left.QT && stored.UnitID == left.UnitID;
    }

    // What the stored line has already taken counts as available to it. With 5 on hand and 10
    // stored on this line, 15 may be issued and 16 is refused. A receipt is not checked.
    bool refusedForStock() {
        if (asReceipt() || stockAvailableTo(ctx, INT2) >= INT2.Qty)
            return false;
        tell(exclamation("Quantity issue more than StockOnHand of item !", "Material Issue"));
        total_.select();
        return true;
    }

    void showInventoryShares() {
        usedOfStock_ = inventoryQuantity(ctx, item_, INT2, INT2.QTYUSED);
        setupOfStock_ = inventoryQuantity(ctx, item_, INT2, INT2.QTYSETUP);
    }

    void showPlan() { plan_ = planFigures(ctx, INT4, INT2, item_.UnitSetID); }

    // Closing.

    bool TakeOk() override {
        // The first refusal ends the chain, so one message is shown at a time. The stock is
        // checked again because it may have changed since the quantity was typed.
        if (refusedAsApproved(exclamation("Cannot insert/update approved transaction detail", "")) ||
            refusedForStock() || refusedAsOverPlan())
            return false;
        warnIfAboveOutstanding();
        return true;
    }

    bool refusedAsOverPlan() {
        if (plannedMaterialKey(INT2) == 0 || GETCONFIG(ctx, "MF_IssueOverQty", "0") != "0")
            return false;
        const Value within = sql.call("MF_QtyIssueExceed", INT4.SiteID, INT4.Sys, INT2.LineNo, INT4.OrderNo,
                                      INT2.ItemID, INT2.QT, INT2.UnitID);
        // Despite the function's name, 0 is the answer that refuses; any other means the quantity
        // is within the plan.
        if (within.integer() != 0)
            return false;
        tell(exclamation("Quantity issued can not exceed the quantity planning!", "Material Issue"));
        total_.select();
        return true;
    }

    // Informs without stopping the line from being accepted. The quantity is first converted to
    // the plan's unit: with 2 KG outstanding, 2500 G makes 2.5 and brings the warning, 2000 G does
    // not. The outstanding figure leaves out this line's own issue, so the whole of QT is
    // compared.
    void warnIfAboveOutstanding() {
        // An issue booked as a receipt has no plan to be measured against.
        if (asReceipt() || INT2.QT == 0 ||
            INGETCONVUNIT(ctx, item_.UnitSetID, INT2.UnitID, plan_.unit, INT2.QT) <= plan_.outstanding)
            return;
        tell(exclamation(
            INT4.RO_ == 1
                ? "Issued quantity is greather than required quantity of material in Production order based on Receipt FG."
                : "Issued quantity is greather than required quantity of material in Production Order.",
            "Warning"));
    }

    bool TakeCompleted() override {
        if (INT2.UnitID.empty()) {
            tell(exclamation("UnitID must be select", "Issue Material"));
            unit_.select();
            return false;
        }
        if (inserting() && !asReceipt())
            INT2.Numeric1 = operationKey_;
        // The line and the lot it is received into are stored in one transaction, so that neither
        // stands without the other.
        db.atomically([this] {
            InventoryLineForm::TakeCompleted();
            if (inserting() && asReceipt() && keptByLot(item_, location_))
                receiveIntoLotOfOrder();
        });
        return true;
    }

    // The whole quantity goes into one lot named after the order. QT keeps the line's unit and Qty
    // is in the inventory unit: 2 boxes of 12 pieces give QT 2 and Qty 24.
    void receiveIntoLotOfOrder() {
        primeLot(ctx);
        INTL.LotID = INT4.OrderNo;
        INTL.QT = INT2.QT;
        INTL.Qty = INGETCONVUNIT(ctx, item_.UnitSetID, INT2.UnitID, item_.Inventory_Unit, INT2.QT);
        INTL.ManualRef = INT4.TrManualRef2;
        INTL.Insert();
    }

    /// Editing has stored the line, and with it whatever else had been typed: all of that is put back, unless
    /// another user has changed it since.
    void TakeCancelled() override {
        // The issue may have been approved meanwhile, and then the user must still get out of the form.
        if (changing() && written_ && !readOnly())
            attempt(ctx, [this] { db.atomically([this] { putBack(); }); });
        // Kill calls this method again after a Cancel; with written_ empty, the second call puts
        // nothing back.
        written_.reset();
    }

    void putBack() {
        INT4.Lock();
        // Reread replaces the edited values with the stored line, so the comparison is with the
        // database. A line that is gone, or that carries another quantity or unit, is left alone.
        if (!INT2.Reread() || !asLeft(INT2))
            return;
        // The costs are the database's to set.
        opened_.COGSUnit = INT2.COGSUnit;
        opened_.COGSUnit2 = INT2.COGSUnit2;
        static_cast<record::INTransDtl&>(INT2) = opened_;
        INT2.Update();
    }

    void Kill() override {
        // The program may be closed with the form still open.
        if (response() != Response::Completed)
            TakeCancelled();
        InventoryLineForm::Kill();
    }

    // The controls.

    Control& figure(const char* name, Decimal& value) { return output(name, value).width(kQuantityWidth); }
    Control& unitText(const char* name, std::string& unit) { return output(name, unit).width(kUnitWidth); }

    Control& quantityRow(Control& quantity, Control& unit, Control& ofStock, const char* stockUnitName) {
        return row(quantity.width(kQuantityWidth), unit.prompt("Unit ID:").width(kUnitWidth), ofStock,
                   unitText(stockUnitName, stockUnit_));
    }

    record::MF_OrderHdr order_;
    record::INLOCATION location_;
    /// The item as last accepted.
    record::INItem item_;
    int operationKey_ = 0;
    // When true, the total is given by the lots and split into used and setup; when false, it is
    // their sum.
    bool byLot_ = false;

    std::string stockUnit_;
    Decimal usedOfStock_;
    Decimal setupOfStock_;
    PlanFigures plan_;

    /// What Cancel goes back to, and the line as editing last stored it.
    record::INTransDtl opened_;
    std::optional<record::INTransDtl> written_;

    // Members are initialised in the order they are declared. The rows below use used_, setup_,
    // total_ and unit_, and the figures refer to the fields above, so this order has to stay.
    Control& fields_ = form();
    CodeField& operation_ = make<CodeField>(entry(INT2.OrderLineNo), "LOOKUP:OPERNO", MFOD3.OperNo,
                                            [this] { CHOOSEOPERATIONNO(Glo.OrderNo); });
    Control& fromPlan_ = check("LOC:USEBOMISSUE_", Glo.UseBOMIssue, "Use Item from &planning");
    CodeField& itemCode_ = make<CodeField>(entry(INT2.ItemID), "CALLLOOKUP", INI26.ItemID, [this] {
        CHOSEISSUEITEM(Glo.UseBOMIssue, location_.AllowMinus, INT4.Pos_);
    });
    Control& used_ = entry(INT2.QTYUSED).prompt("Qty &Used:");
    Control& setup_ = entry(INT2.QTYSETUP).prompt("Qty &Setup:");
    Control& total_ = entry(INT2.QT).prompt("Qty Total:").readOnly();
    FileDropClass& unit_ = unitDrop(item_.UnitSetID);
    Control& usedRow_ = quantityRow(used_, unit_, figure("LOC:INVQTYUSED", usedOfStock_), "QTY_UNIT:2");
    Control& setupRow_ = quantityRow(setup_, unitText("INT2:UNITID:2", INT2.UnitID),
                                     figure("LOC:INVQTYSETUP", setupOfStock_), "QTY_UNIT:3");
    Control& totalRow_ =
        quantityRow(total_, unitText("INT2:UNITID:3", INT2.UnitID), figure("INT2:QTY", INT2.Qty), "QTY_UNIT");
};

} // namespace

void FMATERIALISSUEDTL() {
    runWindow<IssueLineForm>();
}

} // namespace korva
