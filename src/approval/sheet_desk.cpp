/*
 * Builds the desk on which inspection sheets are approved, and words one database error for it.
 * The constructor does nearly all the work: it gives the base desk its names and the two record
 * buffers, then sets up the document list, the header fields and the test lines, bound to buffers
 * of the window's context. After that the base desk is in control, and this class is heard again
 * only through explain, when an error has to be put into words.
 */
#include "desk.h"

namespace korva {
namespace {

constexpr std::string_view kShortStock = "KV301";

/// The laboratory's inspection sheets of delivered goods.
class SheetDesk : public Desk {
public:
    SheetDesk(Window& w, Bench& bench)
        : Desk(bench, {"INI", "INIIS", "MF_INIIS_ApproveAll", "LIST:10", "LIST:11"}, w.ctx.INIIS, w.ctx.INIISAP) {
        // The sheet is joined by its type, supplier and item codes to three tables, which supply
        // the readable names in the last list.
        listDocuments(from(INIIS)
                          .join(MFTT, "MFTT.TrType = INIIS.TrType")
                          .join(APS4, "APS4.SuppID = INIIS.SuppID")
                          .join(INI26, "INI26.ItemID = INIIS.ItemID"),
                      {INIIS.Date_, INIIS.LaNo, INIIS.OrderNo, "Transaksi No"},
                      {MFTT.TRNAME, APS4.SuppName, INI26.Description});

        Control& general = w.row(
            w.form(field("Date :", INIIS.Date_), field("Transaction No :", INIIS.LaNo),
                   typeName("Transaction Type :", "LOC:TRTYPEINIIS"),
                   field("Supplier ID :", APS4.SuppName).named("LOC:SUPPNAME"),
                   w.row(field("Receiving No :", INIIS.OrderNo), field("Line No :", INIIS.OrderLineNo, "n4")),
                   described("Item ID :", INIIS.ItemID, "LOC:ITEMIDINIIS", INI26.Description),
                   field("Size :", INIIS.Size_)),
            w.form(field("Receipt Date : ", INIIS.ReceiptDate), field("Arrival Date : ", INIIS.ArrivalDate),
                   field("Inspection Date :", INIIS.InspectionDate), quantity("Quantity : ", INIIS.Qty, INIIS.Unit),
                   quantity("Quantity Sampling :", INIIS.QtySmpl, INIIS.Unit)));
        Control& outcome = w.form(
            w.row(quantity("Quantity Accepted :", INIIS.QtyAccepted, INIIS.Unit), field("Remark :", INIIS.Remark1)),
            w.row(quantity("Quantity Rejected :", INIIS.QtyRejected, INIIS.Unit), field("Remark :", INIIS.Remark2)));

        arrange(w.tabs(w.page("&General", general), w.page("R&emarks", w.memo(INIIS.Remark3).prompt("Remarks  : ")))
                    .named("SHEET10"),
                w.column(listLines(INIISD, {{"No", INIISD.No_, 50},
                                            {"Testing Item", INIISD.Label1, 100},
                                            {"InspectionStd", INIISD.InspectionStd, 100},
                                            {"Seq", INIISD.Seq, 56, "n-14"}}),
                         outcome));
    }

private:
    /// Approving a sheet of a QC-transfer type moves the accepted goods, which have to be there.
    Message explain(const SqlError& error) const override {
        // Only this state gets a text of its own. The test stands before the base's wording, which
        // would otherwise be returned for the missing stock as well.
        if (error.state() == kShortStock)
            return warning("Access denied !|Cannot create Location Transfer due to insufficient stock.");
        return Desk::explain(error);
    }
};

} // namespace

Desk& makeSheetDesk(Bench& bench) {
    // make puts the window in front of the arguments it is given, which fills the constructor's
    // first parameter.
    return bench.window.make<SheetDesk>(bench);
}

} // namespace korva
