/*
 * Shows and approves four kinds of inventory document on one desk, told apart by the transaction
 * code and return mark in a shared InventoryKind. The constructor builds the list, the lines, the
 * tabbed panel and the totals once; conditions then show or hide parts according to the kind.
 * Because the kind is held by reference, a change to it takes effect when the list and conditions
 * are next evaluated. When a document is highlighted, the base calls readHighlighted, which loads
 * the totals and exchange rates that the list query does not bring.
 */
#include "common/codes.h"
#include "desk.h"

namespace korva {
namespace {

/// Transfers, returns, receipts and issues.
class InventoryDesk : public Desk {
public:
    InventoryDesk(Window& window, Bench& bench, const InventoryKind& kind)
        : Desk(bench, {"IN", "", "MF_IN_ApproveAll", "LIST", "LIST:2"}, window.ctx.INT4, window.ctx.INT6), kind_(kind) {
        // INT4 holds the documents and INT6 the approval rows. The exchange-rate period is joined
        // twice, as QZX3 for the commercial rate and as PTAX for the tax rate, so that both sets
        // of dates can be shown at once.
        listDocuments(from(INT4)
                          .join(QZT, "QZT.TrType = INT4.TrType")
                          .join(QZP2, "QZP2.ProjectID = INT4.ProjectID")
                          .join(QZX3, "QZX3.XRPeriod = INT4.XRPeriod")
                          .join(PTAX, "PTAX.XRPeriod = INT4.XRPeriodTax"),
                      headingOf(INT4),
                      {QZT.Description, QZP2.Description, QZX3.Date1, QZX3.Date2, QZX3.XRType, PTAX.Date1, PTAX.Date2,
                       PTAX.XRType});

        ZUBSQL1& lines = listLines(INT2, {{"No", INT2.LineNo, 26, "n-14"},
                                          {"Item ID", INT2.ItemID, 63},
                                          {"Description", INT2.Description, 100},
                                          {"QT", INT2.QT, 40, "n19.2"},
                                          {"Unit", INT2.UnitID, 60},
                                          {"Unit Price", INT2.UnitPrice, 75, "n-21.2"},
                                          {"Gross Amt", INT2.GrossAmt, 60, "n-21.2"},
                                          {"Disc Amt", INT2.DiscAmt, 0, "n-21.2"}});
        // Transfers are listed without unit, price and gross amount. The condition is tested
        // against the current kind, so the same columns return for the other kinds.
        for (const Binding priced : {Binding(INT2.UnitID), Binding(INT2.UnitPrice), Binding(INT2.GrossAmt)})
            lines.ShowColumnWhen(priced, notTransfer_);

        arrange(window
                    .tabs(idPage(), projectPage(), ratePage(), notePage("&Header Note", INT4.HeaderNote),
                          notePage("&Footer Note", INT4.FooterNote))
                    .named("CURRENTTAB"),
                window.row(lines, totals()));
    }

private:
    // The rates of one period. The fields of the rate page are bound to these members, so
    // readHighlighted assigns new values to the existing objects and does not replace them.
    struct Rates {
        Decimal standard;
        Decimal current;
    };

    // Both locations appear only for a transfer, and the manual-calculation mark only for the
    // other kinds.
    Control& idPage() {
        Window& w = window_;
        return w.page("&ID",
                      w.row(w.form(moment("Date / Time:", INT4.TrDate, INT4.TrTime),
                                   field("Transaction Type:", QZT.Description), field("Transaction No :", INT4.TrNo)),
                            w.form(field("From Location:", INT4.LocationID).shownWhen(transfer_),
                                   field("To Location:", INT4.LocationID2).shownWhen(transfer_),
                                   field("Manual Ref.:", INT4.TrManualRef), field("Other Ref. :", INT4.TrManualRef2),
                                   w.check(INT4.ManualCalc_, "Manual Calculation").shownWhen(notTransfer_))));
    }

    // The whole page is hidden for a document without a project, so here the check box is seen
    // only when it is set.
    Control& projectPage() {
        Window& w = window_;
        return w
            .page("&Project", w.form(w.check("LOC:USEPROJECT", useProject_, "Use Project?"),
                                     described("Project ID:", INT4.ProjectID, "QZP2:DESCRIPTION", QZP2.Description)))
            .named("TAB:3")
            .shownWhen([this] { return !INT4.ProjectID.empty(); });
    }

    Control& ratePage() {
        Window& w = window_;
        // Blanks a field whose value is blank, so that a missing period or rate does not show as a
        // figure. The binding is captured by value because the condition outlives this call.
        const auto unlessNone = [this](std::string prompt, Binding value, const char* picture) -> Control& {
            return field(std::move(prompt), value, picture).blankWhen([value] { return value.blank(); });
        };
        // Builds the same group twice. The suffix keeps the control names apart: LOC:STDRATECOM
        // and LOC:STDRATETAX.
        const auto group = [&](const char* title, const std::string& suffix, int& period, record::QzXrPeriod& dates,
                               Rates& rates) -> Control& {
            return w.group(
                title,
                w.form(unlessNone("Exchange Rate ID:", period, "n10"),
                       w.row(field("Dates/Type:", dates.Date1), w.output(dates.Date2), w.output(dates.XRType)),
                       unlessNone("Standard Exchange Rate:", rates.standard, "n15.4").named("LOC:STDRATE" + suffix),
                       unlessNone("Currency Rate:", rates.current, "n15.4").named("LOC:CURRRATE" + suffix)));
        };
        return w.page("&Exchange Rate", w.row(group("Commercial", "COM", INT4.XRPeriod, QZX3, commercial_),
                                              group("Tax", "TAX", INT4.XRPeriodTax, PTAX, tax_)));
    }

    Control& totals() {
        // Both sets of totals are created, and the condition passed in shows one of them. The
        // currency codes in the COGS prompts are read when the desk is built, not at each
        // highlight.
        const auto total = [this](std::string prompt, Decimal& amount, const Condition& shown) -> Control& {
            return field(std::move(prompt), amount, "n-21.2").shownWhen(shown);
        };
        return window_
            .form(total("Gross:", VSU.GrossAmt, notTransfer_), total("Discount && Rounding", VSU.DiscRnd, notTransfer_),
                  total("COGS ( " + GLO.Ccy1 + " )", VSU.COGS1, transfer_),
                  total("COGS ( " + GLO.Ccy2 + " )", VSU.COGS2, transfer_),
                  total("Tax Amount:", VSU.TaxAmt, notTransfer_), total("Net Amount:", VSU.NetAmt, notTransfer_))
            .named("TAB10")
            .shownWhen(anyDocument);
    }

    // Both marks are needed to single out a kind. The base adds this condition to its own on
    // approval, period, site and entity.
    Sql whichDocuments() const override {
        return Sql("INT4.Mf = 1 and INT4.TransCode = ? and INT4.MfRet = ?", kind_.transCode, kind_.ret);
    }

    // For a transfer only lines that carry the transfer-line code and a non-zero OrderLineNo are
    // listed; other kinds get no further condition.
    Sql whichLines() const override {
        return transfer_() ? Sql("INT2.TransCode = ? and INT2.OrderLineNo <> 0", TransCode::TransferLine) : Sql();
    }

    // Sent after the common arguments of Approve All, in this order, so that the routine handles
    // the kind on the list and not all four.
    std::vector<Value> kindMarks() const override { return {kind_.transCode, kind_.ret}; }

    void readHighlighted() override {
        useProject_ = INT4.ProjectID.empty() ? 0 : 1;
        // The totals row has the same key as the document, SiteID and Sys.
        VSU.TryFetch(INT4.SiteID, INT4.Sys);
        commercial_ = ratesOf(INT4.XRPeriod);
        tax_ = ratesOf(INT4.XRPeriodTax);
    }

    // Both rates start from the first currency in GLO: standard goes to the second one, current to
    // the currency of the document. A document in the second currency therefore shows the same
    // rate twice. A rate that is not found gives that of a default record.
    Rates ratesOf(int period) const {
        const auto rate = [&](const std::string& currency) {
            return QZX4.Find(period, GLO.Ccy1, currency).value_or(record::QZXRate{}).Rate;
        };
        return {rate(GLO.Ccy2), rate(INT4.CurrencyID)};
    }

    // A reference, not a copy: the caller's object must live as long as the desk.
    const InventoryKind& kind_;
    const Condition transfer_ = [this] { return kind_.transCode == TransCode::Transfer; };
    // Copies transfer_ when it is initialised, so it must stay declared after it.
    const Condition notTransfer_ = std::not_fn(transfer_);
    int useProject_ = 0;
    Rates commercial_;
    Rates tax_;
};

} // namespace

Desk& makeInventoryDesk(Bench& bench, const InventoryKind& kind) {
    // The window makes the desk and passes itself as the first constructor argument; the caller
    // gets a reference and does not own the desk.
    return bench.window.make<InventoryDesk>(bench, kind);
}

} // namespace korva
