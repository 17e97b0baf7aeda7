#pragma once

#include "korva/labels.h"
#include "support/plant.h"

namespace korva::test {

/// The demo plant has one label: the printed roll REQ-ROLLS1P1 of PO-PRINT, which feeds the slitting order PO-ROLLS.
class Labels : public Plant {
protected:
    /// Line 1 of new machine usage.
    struct Line {
        std::string order;
        int sys;
    };

    Line lineOn(const std::string& order, int operation, const std::string& machine) {
        const int sys = sql.integer("insert into MF_MCHTransHdr (SiteID, PeriodID, EntityID, TrDate, McID) "
                                    "values ('MAIN', 2, 'PACK', current_date, ?) returning Sys",
                                    machine);
        db.run("insert into MF_MCHTransDtl (SiteID, Sys, Type, OrderNo, OperNo, Seq, McID) "
               "values ('MAIN', ?, 1, ?, ?, 1, ?)",
               sys, order, operation, machine);
        return {order, sys};
    }

    void openLabelOf(const Line& line) {
        user.open([line] { FPRINTLABEL(1, line.order, "MAIN", line.sys, 1, ""); });
    }

    /// Fills in a run that slits the printed roll, short of pressing Apply.
    void enterSlittingRun(const Line& line, const std::string& fromCut, const std::string& toCut) {
        openLabelOf(line);
        user.type("MFLB:NOROLLASAL", "REQ-ROLLS1P1");
        user.type("LOC:PT1", fromCut);
        user.type("LOC:PT2", toCut);
        user.type("MFLB:QTYRESULT", "500");
    }

    std::string rollsOf(const Line& line) {
        return sql.text("select string_agg(NoRollJadi, ' ' order by LabelNo) from MF_LabelHdr where Sys = ?", line.sys);
    }

    /// The print buttons that can be pressed, as "WIP FG BOX".
    std::string printable() const {
        std::string offered;
        for (const std::string which : {"WIP", "FG", "BOX"})
            if (user.usable("PRINT" + which))
                offered += (offered.empty() ? "" : " ") + which;
        return offered;
    }

    ScriptedUser& user = signIn("FOREMAN");
};

} // namespace korva::test
