#pragma once

#include "platform/report/crystal_rpt.h"

// The routine behind the print buttons. The database says which report a button prints, and with which parameters.
namespace korva {

/// Print and Reprint mark the document as printed; the further forms are copies and do not.
enum class PrintMode { Print = 2, Copy = 3 };

struct PrintJob {
    std::string reportId;
    PrintMode mode;
    /// Of the messages on the way.
    std::string title;
    /// "IN", "MFM" or "MFH".
    std::string kind;
    std::string site;
    int sys;
    std::string number;
    /// What the report's expression parameters may name, in upper case: "INT4:SITEID".
    std::map<std::string, Value> boundNames;
    /// What the slip is called, the same from every button that prints it; the title when empty.
    std::string heading;
};

/// Shows the document's report and lets it be printed as far as the database allows. A button without a report file
/// does nothing. The caller reads the document again afterwards, since it may now be marked as printed.
void printDocument(Context& ctx, const PrintJob& job);

// Its two halves, for a button that sets further parameters in between.

/// The button's report with its stored parameters set; nothing when the file cannot be opened.
std::optional<CrystalRpt> openButtonReport(Context& ctx, const std::string& reportId,
                                           const std::map<std::string, Value>& boundNames);
/// The mode in which the database lets the login print.
int permittedPrintMode(Context& ctx, const std::string& reportId, const std::string& number, const std::string& kind,
                       PrintMode wanted);

} // namespace korva
