/*
 * Collects a template's text and its parameters, fills the one with the other and hands the pages
 * to the display. OpenReport has to come before the setters, and both preview methods end in show,
 * which reports whether the user printed.
 */
#include "crystal_rpt.h"

namespace korva {

bool CrystalRpt::OpenReport(const std::string& fileName) {
    const std::optional<std::string> text = readReportFile(fileName);
    template_ = text.value_or("");
    // Values meant for an earlier report must not reach this one, so parameters set before
    // OpenReport are lost.
    parameters_.clear();
    return text.has_value();
}

void CrystalRpt::SetStringParameter(std::string_view name, std::string_view text) {
    parameters_[lower(name)] = {text, std::string(withoutTrailingBlanks(text))};
}

void CrystalRpt::SetDateParameter(std::string_view name, Date date) {
    parameters_[lower(name)] = {date, date.shown()};
}

void CrystalRpt::SetNumberParameter(std::string_view name, Decimal number) {
    parameters_[lower(name)] = {number, number.text()};
}

void CrystalRpt::QZ_CRPreview(const std::string& title) {
    show(title, true);
}

void CrystalRpt::QZ_CRPreviewPrint(const std::string& title, const std::string& kind, const std::string& site, int sys,
                                   int mode) {
    SetStringParameter("SiteID", site);
    SetNumberParameter("Sys", sys);
    const bool printed = show(title, mode == ReportMode::PrintAndMark || mode == ReportMode::PrintUnmarked);
    // A document that was only looked at, or whose report came out empty, stays unmarked.
    if (printed && mode == ReportMode::PrintAndMark)
        ctx_.sql.call("QZ_MarkPrinted", kind, site, sys);
}

/// True when the user printed it.
bool CrystalRpt::show(const std::string& title, bool printable) {
    if (!parameters_.contains("title"))
        SetStringParameter("Title", title);
    Printout printout = fillTemplate(ctx_.db, template_, parameters_);
    if (printout.sections.empty()) {
        ctx_.tell({"There is nothing to print.", title, MessageIcon::Information});
        return false;
    }
    // at finds the title in any case, since it was set above if it was missing.
    printout.title = parameters_.at("title").shown;
    printout.printable = printable;
    return ctx_.display.preview(printout);
}

} // namespace korva
