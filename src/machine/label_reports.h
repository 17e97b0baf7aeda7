#pragma once

#include "roll_number.h"

namespace korva {

/// One of the three things that can be stuck on a roll.
struct LabelReport {
    const char* file;
    const char* reportID;
    const char* title;
    int firstProcess;
    int lastProcess;
    /// It prints every label of the machine-usage line, so that a whole slitting run is one print job.
    bool wholeLine;

    bool suits(int process) const { return firstProcess <= process && process <= lastProcess; }
};

inline constexpr LabelReport kWipLabel{"MF_PrintLabel.rpt", "8001007",        "Print Label Printing",
                                       Process::None,       Process::Coating, false};
inline constexpr LabelReport kFinishedGoodsLabel{"MF_PrintLabelSlt.rpt", "8001006",          "Print Label Sliting",
                                                 Process::Slitting,      Process::BagMaking, true};
inline constexpr LabelReport kBoxLabel{"MF_PrintLabelBag.rpt", "8001008",          "Print Label Bag Making",
                                       Process::BagMaking,     Process::BagMaking, false};

/// Previews the report's own file for the label in MFLB.
void previewLabel(Context& ctx, const LabelReport& report);
/// Prints the label in MFLB with whatever file and parameters the plant has set up under the report's id.
void printLabelByReportId(Context& ctx, const LabelReport& report);

} // namespace korva
