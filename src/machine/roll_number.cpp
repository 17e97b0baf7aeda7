/*
 * Builds roll numbers from the parts of a label and finds from the stored labels where slitting
 * left off. The slitting part is a row letter followed by a cut number, which SlitPosition writes
 * and the queries read back through kCutNumber.
 */
#include "roll_number.h"

#include <algorithm>

namespace korva {
namespace {

constexpr size_t kPartWidth = 5;
constexpr int kLetters = 26;

/// The cut in a label's slitting part. The part can be typed freely, so it may have none.
const Sql kCutNumber = "substring(NoSlt from '^.[^0-9]*([0-9]+)$')::integer";

} // namespace

ProcessChoice processChoiceOf(Context& ctx, const std::string& orderNo) {
    // An order with several operations is judged by its lowest work centre alone; one that matches
    // no process gets the default choice at the end.
    const std::string workCenter =
        ctx.sql.text("select min(b.WCID) from DBA.MF_OrderHdr a "
                     "join DBA.MF_OrderDtl b on a.SiteID = b.SiteID and a.Sys = b.Sys where a.TrNo = ?",
                     orderNo);
    // The coating line also does SW/TD, which comes first.
    if (workCenter == std::to_string(Process::Coating))
        return {Process::SwTd, Process::SwTd, Process::Coating};
    for (const int process : {Process::Printing, Process::SwTd, Process::Slitting, Process::BagMaking})
        if (workCenter == std::to_string(process))
            return {process, process, process};
    return {};
}

std::string rollNumberOf(const record::MF_LabelHdr& label) {
    std::string number;
    // The order of the parts is fixed and blank ones vanish: "R7 ", "P1" and "B3" with the rest
    // blank give R7P1B3.
    for (const std::string* part : {&label.PREFIX, &label.NoPrt, &label.NOSW, &label.NOCOA, &label.NoSlt, &label.NOBAG})
        number += withoutTrailingBlanks(*part);
    return number;
}

bool rollNumberTaken(Context& ctx, const std::string& number) {
    return ctx.sql.exists("select from DBA.MF_LabelHdr where NoRollJadi = ?", number);
}

// NOBAG is not copied, so the label keeps its own bag part.
void inheritNumber(record::MF_LabelHdr& label, const record::VMF_LabelHdr& source) {
    label.PREFIX = source.PREFIX;
    label.NoPrt = source.NoPrt;
    label.NOSW = source.NOSW;
    label.NOCOA = source.NOCOA;
    label.NoSlt = source.NoSlt;
}

std::string SlitPosition::part() const {
    // Row b with cut 12 gives B12. Five characters hold cuts up to 9999 behind a one-letter row.
    return firstCharacters(upper(withoutTrailingBlanks(row)) + std::to_string(cut), kPartWidth);
}

std::string lastLaneOf(Context& ctx, const std::string& orderNo) {
    const int lanes = ctx.sql.integer("select min(c.Line_) from DBA.MF_OrderHdr a "
                                      "join DBA.vMF_INItem b on a.ItemID = b.ItemID "
                                      "join DBA.INItemSpec c on b.ItemIDFG = c.ItemID where a.TrNo = ?",
                                      orderNo);
    // Lanes count from A: 3 gives C, 0 gives A and 40 stops at Z.
    return {static_cast<char>('A' + std::clamp(lanes, 1, kLetters) - 1)};
}

int lastCutOfSourceRoll(Context& ctx, const record::MF_LabelHdr& label) {
    return ctx.sql.integer("select max(?) from DBA.MF_LabelHdr where RequestNo = ? and OrderNo = ? and NoRollAsal = ?",
                           kCutNumber, label.RequestNo, label.OrderNo, label.NoRollAsal);
}

std::string lastSlitPartOfLine(Context& ctx, const record::MF_LabelHdr& label) {
    // Among A3, B3 and B2 this gives B3: the highest cut first, then the highest letter. A
    // descending order would otherwise put nulls first, and a part without a cut would win.
    return ctx.sql.text("select NoSlt from DBA.MF_LabelHdr where SiteID = ? and Sys = ? and LineNo = ? "
                        "order by ? desc nulls last, left(NoSlt, 1) desc limit 1",
                        label.SiteID, label.Sys, label.LineNo, kCutNumber);
}

} // namespace korva
