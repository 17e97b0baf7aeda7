/*
 * Opens the report that the database names for a button, fills its parameters and previews it in
 * the mode that the database permits. printDocument runs the two halves in order: openButtonReport
 * finds the file and hands each stored parameter to one of three setters by its SourceKind, then
 * permittedPrintMode settles the mode just before the preview. Both database calls run inside
 * attempt over a default set beforehand, so without an answer the file name stays empty or the
 * mode stays at preview.
 */
#include "printing.h"

#include "period.h"
#include "platform/values/expression.h"

namespace korva {
namespace {

using Parameter = record::QZ_PRINTBUTTONPARAMETER;

void setSystemValue(Context& ctx, CrystalRpt& report, const Parameter& parameter) {
    const std::string& name = parameter.ParameterName;
    // Trailing blanks in the stored value would defeat the exact comparisons below. A name that
    // matches none of them sets nothing.
    const std::string_view wanted = withoutTrailingBlanks(parameter.Value);
    if (wanted == "CurrentSite") {
        report.SetStringParameter(name, ctx.GLO.CurrentSiteID);
    } else if (wanted == "CurrentLogin") {
        report.SetStringParameter(name, ctx.GLO.CurrentLogin);
    } else if (wanted == "CurrentPeriod") {
        report.SetStringParameter(name, std::to_string(ctx.GLO.CurrentPeriod));
    } else if (wanted == "CurrentEntity") {
        report.SetStringParameter(name, ctx.GLO.CurrentEntityID);
    } else if (wanted == "Today") {
        report.SetDateParameter(name, Date::today());
    } else if (wanted == "StartDate" || wanted == "EndDate") {
        // Without a current period the parameter stays unset, rather than receiving the dates of a
        // blank record.
        if (const Period period = currentPeriod(ctx); period.exists)
            report.SetDateParameter(name, wanted == "StartDate" ? period.StartDate : period.EndDate);
    }
}

void setExpression(CrystalRpt& report, const Parameter& parameter, const BoundNames& names) {
    // An expression without a result counts as an empty Value, so the parameter is still set. A
    // DataType other than Date and String is treated as a number.
    const Value result = evaluate(parameter.Value, names).value_or(Value());
    if (parameter.DataType == "Date")
        report.SetDateParameter(parameter.ParameterName, asDate(result));
    else if (parameter.DataType == "String")
        report.SetStringParameter(parameter.ParameterName, result.text());
    else
        report.SetNumberParameter(parameter.ParameterName, result.decimal());
}

void setLiteral(CrystalRpt& report, const Parameter& parameter) {
    // Only Date is converted here; a literal of another type is passed on as its stored text.
    if (parameter.DataType == "Date")
        report.SetDateParameter(parameter.ParameterName, asDate(parameter.Value));
    else
        report.SetStringParameter(parameter.ParameterName, parameter.Value);
}

} // namespace

void printDocument(Context& ctx, const PrintJob& job) {
    if (std::optional<CrystalRpt> report = openButtonReport(ctx, job.reportId, job.boundNames)) {
        // Comes after the stored parameters, so a heading is set later than a Title among them.
        if (!job.heading.empty())
            report->SetStringParameter("Title", job.heading);
        report->QZ_CRPreviewPrint(job.title, job.kind, job.site, job.sys,
                                  permittedPrintMode(ctx, job.reportId, job.number, job.kind, job.mode));
    }
}

std::optional<CrystalRpt> openButtonReport(Context& ctx, const std::string& reportId, const BoundNames& boundNames) {
    std::string fileName;
    attempt(ctx, [&] { fileName = ctx.sql.call("QZ_CallReportID", reportId).text(); });
    CrystalRpt report(ctx);
    if (!report.OpenReport(fileName))
        return std::nullopt;

    for (const Parameter& parameter : ctx.QZPBP.FindAll("ReportID = ?", reportId)) {
        if (parameter.SourceKind == "S")
            setSystemValue(ctx, report, parameter);
        else if (parameter.SourceKind == "E")
            setExpression(report, parameter, boundNames);
        else if (parameter.SourceKind == "U")
            setLiteral(report, parameter);
    }
    return report;
}

int permittedPrintMode(Context& ctx, const std::string& reportId, const std::string& number, const std::string& kind,
                       PrintMode wanted) {
    // Without an answer the report can still be read, but not printed.
    int mode = ReportMode::Preview;
    attempt(ctx, [&] { mode = ctx.sql.call("QZ_PermissionReportID", reportId, number, kind, wanted).integer(); });
    return mode;
}

} // namespace korva
