/*
 * Asks the database for a report's file name and opens that file as a read-only preview, or warns
 * the user when it cannot be read.
 */
#include "grendo.h"

#include "platform/report/crystal_rpt.h"
#include "platform/ui/window_manager.h"

namespace korva {

void MFPREVIEWBUTTON(const std::string& reportId, const std::string& title, const std::string& site, int sys) {
    runProcedure([&](Context& ctx) {
        CrystalRpt report(ctx);
        if (report.OpenReport(ctx.sql.call("QZ_CallReportID", reportId).text()))
            report.QZ_CRPreviewPrint(title, {}, site, sys, ReportMode::Preview);
        else
            ctx.tell(warning("The report file of " + reportId + " was not found."));
    });
}

} // namespace korva
