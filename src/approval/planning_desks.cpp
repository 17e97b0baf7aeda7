// The desks of production requests and production orders.

#include "common/codes.h"
#include "desk.h"

namespace korva {
namespace {

/// Joins what the panels of both show beside the codes.
Query withDescriptions(Context& ctx, FileManager& header) {
    // The header's prefix is spliced into each condition, so the same joins serve PRH and MFOH2. A
    // header passed here needs the columns TrType, ProjectID, EntityID, ItemID and LocationID.
    const Sql document = header.Prefix();
    return from(header)
        .join(ctx.MFTT, Sql("MFTT.TrType = ?.TrType", document))
        .join(ctx.QZP2, Sql("QZP2.ProjectID = ?.ProjectID", document))
        .join(ctx.QZE, Sql("QZE.EntityID = ?.EntityID", document))
        .join(ctx.INI26, Sql("INI26.ItemID = ?.ItemID", document))
        .join(ctx.INL, Sql("INL.LocationID = ?.LocationID", document));
}

// Every column here belongs to a table joined by withDescriptions, so the two must be changed
// together. UseProject is carried although no field shows it: Desk::project tests it to decide
// whether the project appears.
std::vector<Binding> descriptions(Context& ctx) {
    return {ctx.MFTT.TRNAME,     ctx.MFTT.UseProject,   ctx.QZP2.Description,
            ctx.QZE.Description, ctx.INI26.Description, ctx.INL.Description};
}

// Lists requests that are not yet posted, with their PRD lines under the panel. It adds one
// restriction of its own to Approve: ready_, worked out anew for each highlighted request.
class RequestDesk : public Desk {
public:
    RequestDesk(Window& w, Bench& bench)
        : Desk(bench, {"MFR", "PR", "MF_PR_ApproveAll", "LIST:3", "LIST:7"}, w.ctx.PRH, w.ctx.MFPR) {
        // The counterpart of waitingUnlisted: requests with Posted at 0 are listed, while those
        // with another number only keep the panel from being blanked.
        listDocuments(withDescriptions(ctx, PRH).where("PRH.Posted = 0"), headingOf(PRH), descriptions(ctx));

        // Request and order desks show the same joined description fields, so each passes control
        // names of its own: the project is QZP2:DESCRIPTION:2 here and QZP2:DESCRIPTION:3 for
        // orders.
        Control& general = w.form(moment("Date / Time:", PRH.TrDate, PRH.TrTime),
                                  described("Entity ID:", PRH.EntityID, "LOC:ENTITYPR", QZE.Description),
                                  typeName("Transaction Type:", "LOC:TRTYPEPR"), field("Transaction No:", PRH.TrNo),
                                  field("Manual Ref.:", PRH.TrManualRef), field("Requestor ID:", PRH.RequestorID),
                                  field("Other Ref.:", PRH.TrManualRef2), project(PRH.ProjectID, "QZP2:DESCRIPTION:2"));
        Control& wanted = w.form(described("Item ID:", PRH.ItemID, "LOC:ITEMIDPR", INI26.Description),
                                 quantity("Qty Order:", PRH.QT, PRH.UnitID), field("Routing ID:", PRH.RouID),
                                 described("Location ID:", PRH.LocationID, "LOC:LOCIDPR", INL.Description),
                                 moment("Start Date :", PRH.Start_Date_DATE, PRH.Start_Date_TIME),
                                 moment("Requirement Date:", PRH.Finish_Date_DATE, PRH.Finish_Date_TIME));
        Control& pages = w.tabs(w.page("&General", general), notePage("&Header Note", PRH.HeaderNote),
                                notePage("&Footer Note", PRH.FooterNote));

        // The call to listLines also registers the list with the base, which then resets these
        // lines at every new highlight.
        arrange(w.row(pages.named("SHEET6"), w.group("Product", wanted, w.stretch())),
                listLines(PRD, {{"No", PRD.LineNo, 56, "n-14"},
                                {"Item ID", PRD.ItemID, 120},
                                {"QT", PRD.QT, 56, "n-14"},
                                {"UnitID", PRD.UnitID, 25},
                                {"Remark", PRD.Remark, 100}}));
    }

private:
    /// A request is ready when orders have been made from it and none of them is still planned.
    void readHighlighted() override {
        // Cleared before the query, so that a failed read leaves Approve disabled instead of
        // keeping the answer for the request highlighted before.
        ready_ = false;
        // Orders are found by the request number and sequence number written together: TrNo "A12"
        // with SeqNo 3 looks for "A123". Taking the lowest status means that a single order below
        // NotYetOpen is enough to hold the request back, however far the others have come.
        ready_ = sql.integer("select min(Status) >= ? from DBA.MF_OrderHdr where TrManualRef2 = ?",
                             OrderStatus::NotYetOpen, PRH.TrNo + std::to_string(PRH.SeqNo)) != 0;
    }

    // Holds back Approve only. Approve All stays available while the list has rows and the period
    // is open, and reports the documents that its routine refuses.
    bool approvable() const override { return ready_; }

    /// A request that was posted before it was approved waits all the same, though the list leaves it out.
    bool waitingUnlisted() const override { return anyWaiting(Sql("PRH.Posted <> 0")); }

    bool ready_ = false;
};

// Lists production orders and has no line list: the name for one is left out, listLines is never
// called, and the base skips its reset of the lines. Approve needs nothing here beyond the
// conditions of the base.
class OrderDesk : public Desk {
public:
    // MFOH2 is the table of the documents and MFOH that of the approval rows; swapping them would
    // turn every condition of the base around.
    OrderDesk(Window& w, Bench& bench)
        : Desk(bench, {"MFO", "PO", "MF_PO_ApproveAll", "LIST:4"}, w.ctx.MFOH2, w.ctx.MFOH) {
        // Orders in either of these two statuses stay off the list even when a row of the login is
        // waiting. Since waitingUnlisted is not overridden, they do not keep the panel from being
        // blanked either.
        listDocuments(withDescriptions(ctx, MFOH2)
                          .where("MFOH2.Status not in (?, ?)", OrderStatus::Planned, OrderStatus::NotYetOpen),
                      headingOf(MFOH2), descriptions(ctx));

        Control& general =
            w.form(moment("Date / Time:", MFOH2.TrDate, MFOH2.TrTime), typeName("Transaction Type:", "LOC:TRTYPEPO"),
                   field("Transaction No :", MFOH2.TrNo),
                   w.radios("MFOH2:REWORK_", MFOH2.Rework_, {{"Normal", 0}, {"Rework", 1}}).prompt("Type :"),
                   project(MFOH2.ProjectID, "QZP2:DESCRIPTION:3"), field("Manual Ref. :", MFOH2.TrManualRef),
                   field("Other Ref. :", MFOH2.TrManualRef2));
        Control& remarks = w.form(w.memo(MFOH2.Remarks).prompt("Remarks :"),
                                  described("Entity ID :", MFOH2.EntityID, "LOC:ENTITYPO", QZE.Description),
                                  field("Added by:", MFOH2.Added_by), field("Changed by:", MFOH2.Changed_by));
        // Both quantities show the same UnitID. This works because Desk::quantity names each unit
        // field after its figure, which keeps the two controls apart.
        Control& product = w.form(described("Item ID :", MFOH2.ItemID, "LOC:ITEMIDPO", INI26.Description),
                                  quantity("Qty Initial :", MFOH2.Qty_init, MFOH2.UnitID),
                                  quantity("Qty Order :", MFOH2.Qty_ordered, MFOH2.UnitID),
                                  field("Peg Production No:", MFOH2.PegProdNo), field("Routing ID :", MFOH2.RouID),
                                  field("Peg Sales Order No:", MFOH2.PegSONo),
                                  described("Location ID :", MFOH2.LocationID, "LOC:LOCIDPO", INL.Description),
                                  moment("Start Date / Time :", MFOH2.Start_est_DATE, MFOH2.Start_est_TIME),
                                  moment("Finish Date / Time :", MFOH2.Finish_est_DATE, MFOH2.Finish_est_TIME));

        // The remarks page goes away while no order waits, even if the rest of the panel is in
        // sight.
        Control& pages =
            w.tabs(w.page("&General", general), w.page("R&emarks", remarks).named("TAB:PO2").shownWhen(anyDocument));
        arrange(w.row(pages.named("SHEET7"), w.group("Product", product, w.stretch())));
    }
};

} // namespace

Desk& makeRequestDesk(Bench& bench) {
    // The desk belongs to the window that makes it, so the reference returned must not be deleted
    // or used after the window is gone.
    return bench.window.make<RequestDesk>(bench);
}

Desk& makeOrderDesk(Bench& bench) {
    return bench.window.make<OrderDesk>(bench);
}

} // namespace korva
