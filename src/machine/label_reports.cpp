#include "label_reports.h"

#include "common/printing.h"
#include "platform/beldu/beldu.h"
#include "platform/rights/rights.h"

#include <fmt/core.h>

namespace korva {
namespace {

/// The plant chooses whether a label says who printed it, and whether by name or by login.
void setPrintedBy(Context& ctx, CrystalRpt& report) {
    const auto byName = ctx.QZC.Find("RPT_ShowUserName", "G", "G");
    if (GETCONFIG(ctx, "RPT_ShowUser", 0) == 1 && byName)
        report.SetStringParameter("User_",
                                  Value(byName->Value).integer() == 1 ? ds_CurrentName(ctx) : ctx.GLO.CurrentLogin);
}

/// The label's fields, for the expressions of stored report parameters: "MFLB:NOROLLJADI".
std::map<std::string, Value> fieldsOf(const FileManager& label) {
    std::map<std::string, Value> fields;
    for (const ColumnInfo& column : label.Info().columns)
        fields[upper(fmt::format("{}:{}", label.Prefix(), column.name))] = label.Field(column).get();
    return fields;
}

} // namespace

void previewLabel(Context& ctx, const LabelReport& label) {
    CrystalRpt report(ctx);
    if (!report.OpenReport(label.file))
        return;
    if (label.wholeLine) {
        report.SetStringParameter("SiteID", ctx.MFLB.SiteID);
        report.SetStringParameter("Sys", std::to_string(ctx.MFLB.Sys));
        report.SetStringParameter("LineNo", std::to_string(ctx.MFLB.LineNo));
    } else {
        report.SetStringParameter("NoRollJadi", ctx.MFLB.NoRollJadi);
    }
    report.SetStringParameter("Usr", fmt::format("{:<12}", ctx.GLO.CurrentLogin));
    setPrintedBy(ctx, report);
    report.QZ_CRPreview(label.title);
}

void printLabelByReportId(Context& ctx, const LabelReport& label) {
    std::optional<CrystalRpt> report = openButtonReport(ctx, label.reportID, fieldsOf(ctx.MFLB));
    if (!report)
        return;
    setPrintedBy(ctx, *report);
    // A label is no document: it has no number to ask about, and printing it marks nothing.
    report->QZ_CRPreviewPrint(label.title, "None", ctx.MFLB.SiteID, ctx.MFLB.Sys,
                              permittedPrintMode(ctx, label.reportID, "", "", PrintMode::Print));
}

} // namespace korva
