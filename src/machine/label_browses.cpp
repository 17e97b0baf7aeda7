/*
 * Lists labels and lets the user edit them or print the highlighted one as a WIP, FG or Box label.
 * Two entry points open the same LabelBrowse and hand it a LabelList, which sets the filter, the
 * rights, the print function and whether inserting is offered. The highlighted row sits in MFLB,
 * from which the buttons and the form take their values.
 */
#include "common/rights_mask.h"
#include "korva/labels.h"
#include "label_reports.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/zubsql1.h"

namespace korva {
namespace {

/// How one list of labels differs from the other.
struct LabelList {
    std::string name;
    RightsKey rights;
    /// What stands before "WIP", "FG" and "Box" in the names of the rights to print.
    std::string printRight;
    Sql filter;
    void (*print)(Context&, const LabelReport&);
    bool offersInsert;
};

class LabelBrowse : public WindowManager {
public:
    // The base class is initialised before the members, so kind.name is read before kind is moved
    // from.
    LabelBrowse(Context& ctx, LabelList kind) : WindowManager(ctx, kind.name, "Print Label"), kind_(std::move(kind)) {
        auto& locator = make<Locator>();
        Control& choose = button("SELECT", "Se&lect", Icon::Select).show(request == Request::Select);
        list_
            .SetView(from(MFLB).where(kind_.filter), {{"Order No", MFLB.OrderNo, 65},
                                                      {"Request No", MFLB.RequestNo, 65},
                                                      {"No Roll Jadi", MFLB.NoRollJadi, 100},
                                                      {"No Roll Asal", MFLB.NoRollAsal, 100},
                                                      {"Item ID", MFLB.ItemID, 80},
                                                      {"Process", MFLB.Process, 55}})
            .InitLocator(locator)
            .InitSelect(choose.onAccepted([this] { complete(); }))
            .InitUpdate(buttons_, [this](Request action) { return openForm(action); });
        buttons_.insert.enable(kind_.offersInsert);
        // Where the rights do not list "Delete" at all, the button is left as InitUpdate set it
        // up; where they do, it depends on the grant.
        if (rights_.lists("Delete"))
            buttons_.remove.enabledWhen(rights_.granted("Delete"));

        layout(row(locator, stretch()), list_.tip("Browsing Records"),
               row(buttons_.row, choose, stretch(), printButton("WIP", kWipLabel),
                   printButton("FG", kFinishedGoodsLabel), printButton("Box", kBoxLabel),
                   cancelButton("EXIT", "Exit", Icon::Exit)));
        list_.select();
    }

private:
    Control& printButton(const std::string& which, const LabelReport& report) {
        // The right is named by prefix and kind: "PrintLabel" and "WIP" give "PrintLabelWIP",
        // while the other list asks for "LabelWIP". It is looked up once, when the button is
        // built, whereas the row's Process is tested by a function. report is captured by
        // reference, so it must outlive the window; a temporary would dangle.
        return button("PRINT" + upper(which), "Print Label &" + which, Icon::Printer)
            .enabledWhen(rights_.granted(kind_.printRight + which))
            .enabledWhen([this, &report] { return list_.HasRows() && report.suits(MFLB.Process); })
            .onAccepted([this, &report] { kind_.print(ctx, report); });
    }

    Response openForm(Request action) {
        return ctx.call(action, [this] { FPRINTLABEL(0, "", MFLB.SiteID, MFLB.Sys, MFLB.LineNo, MFLB.NoRollJadi); });
    }

    void Open() override { counted_.emplace(); }

    // Must stay declared above rights_, whose initialiser reads kind_.rights.
    const LabelList kind_;
    // Empty until Open fills it, and destroyed together with the browse.
    std::optional<CountedWindow> counted_;
    RightsMask rights_{*this, kind_.rights};
    ZUBSQL1& list_ = make<ZUBSQL1>("LIST");
    UpdateButtons buttons_{*this};
};

} // namespace

// between takes in both ends of the site, entity and period ranges. A label whose NoRollJadi is
// null fails the last condition as well and is not listed.
void TPRINTLABEL() {
    const HostGlobals& GLO = Context::current().GLO;
    runWindow<LabelBrowse>(LabelList{
        .name = "TPrintLabel",
        .rights = rights::TPrintLabel,
        .printRight = "PrintLabel",
        .filter = Sql::allOf({Sql("MFLB.SiteID between ? and ?", GLO.SiteID1, GLO.SiteID2),
                              Sql("MFLB.EntityID between ? and ?", GLO.Entity1, GLO.Entity2),
                              Sql("MFLB.PeriodID between ? and ?", GLO.Period1, GLO.Period2), "MFLB.NoRollJadi <> ''"}),
        .print = previewLabel,
        .offersInsert = true});
}

// Shows the labels of the one line that the three arguments identify, and prints through
// printLabelByReportId where the general list uses previewLabel.
void TPRINTLABEL2(const std::string& site, int sys, int lineNo) {
    runWindow<LabelBrowse>(
        LabelList{.name = "TPrintLabel2",
                  .rights = rights::TPrintLabel2,
                  .printRight = "Label",
                  .filter = Sql("MFLB.SiteID = ? and MFLB.Sys = ? and MFLB.LineNo = ?", site, sys, lineNo),
                  .print = printLabelByReportId,
                  .offersInsert = false});
}

} // namespace korva
