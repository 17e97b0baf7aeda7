#pragma once

#include "platform/thread/context.h"
#include "report_template.h"

namespace korva {

/// What a preview lets the user do, as QZ_PermissionReportID answers it. With any other number it is only to be read.
namespace ReportMode {
inline constexpr int Preview = 0;
inline constexpr int PrintAndMark = 2;
inline constexpr int PrintUnmarked = 3;
} // namespace ReportMode

/// The report class. Make one for each use: it reads through its thread's connection, so it needs no log-on of its own
/// and sees what the login may see. report_template.h describes the files.
class CrystalRpt {
public:
    explicit CrystalRpt(Context& ctx) : ctx_(ctx) {}

    /// False when the reports folder has no such file.
    bool OpenReport(const std::string& fileName);

    void SetStringParameter(std::string_view name, std::string_view text);
    void SetDateParameter(std::string_view name, Date date);
    void SetNumberParameter(std::string_view name, Decimal number);

    /// Shows the report, which may be printed. It also gets the parameter Title, unless that has been set: then the
    /// title is only the caption of the messages on the way.
    void QZ_CRPreview(const std::string& title);
    /// Shows the report of one document; it also gets the parameters Title, SiteID and Sys. Printing it in the mode
    /// PrintAndMark marks the document as printed, where `kind` is "IN", "MFM" or "MFH".
    void QZ_CRPreviewPrint(const std::string& title, const std::string& kind, const std::string& site, int sys,
                           int mode);

private:
    bool show(const std::string& title, bool printable);

    Context& ctx_;
    std::string template_;
    ReportParameters parameters_;
};

} // namespace korva
