/*
 * Opens the pick lists for machines, cost activities and four sets of codes. Each describes its
 * rows, columns and key in a Lookup that runLookup asks for. The code lists share runCodeList,
 * which gets table and caption as member pointers and applies them to the Context it is handed.
 */
#include "common/codes.h"
#include "korva/machine.h"
#include "platform/ui/lookup.h"

namespace korva {
namespace {

/// A code list is titled with the caption that the set-up gives its field.
template <class Codes>
void runCodeList(const char* name, Codes Tables::*table, std::string record::MF_SETUP::*caption, int descriptionWidth) {
    // The arguments are captured by value, so the function does not depend on the parameters of
    // runCodeList.
    runLookup([=](Context& ctx) {
        Codes& codes = ctx.*table;
        // The caption comes from set-up record 1; if that is missing, an empty record supplies it
        // and the list still opens.
        return Lookup{.name = name,
                      .caption = ctx.QZSMF.Find(1).value_or(record::MF_SETUP{}).*caption,
                      .rows = from(codes),
                      .columns = {{"ID", codes.ID, 50}, {"Description", codes.Description, descriptionWidth}},
                      .key = codes.ID,
                      .sortChoices = {{"ID", codes.ID}, {"Description", codes.Description}}};
    });
}

} // namespace

void SELECTMACHINEUSED() {
    runLookup([](Context& ctx) {
        auto& MFM = ctx.MFM;
        // In SQL a null WCID equals nothing, so without coalesce a machine that has none could not
        // be listed under any value of Glo.WCID.
        return Lookup{.name = "SelectMachineUsed",
                      .caption = "Select Machine",
                      .rows = from(MFM).where("coalesce(MFM.WCID, '') = ?", ctx.Glo.WCID),
                      .columns = {{"Machine ID", MFM.McID, 50},
                                  {"Description", MFM.Description, 160},
                                  {"CapDay", MFM.CapDay, 55},
                                  {"CapWeek", MFM.CapWeek, 55}},
                      .key = MFM.McID};
    });
}

void SELECTCCACTIVITY() {
    runLookup([](Context& ctx) {
        auto& MFCC = ctx.MFCC;
        return Lookup{.name = "SelectCCActivity",
                      .caption = "Select Activity",
                      .rows = from(MFCC).where("MFCC.Type_ = ?", CostType::Activity),
                      .columns = {{"Cost ID", MFCC.CostID, 47}, {"Description", MFCC.Description, 200}},
                      .key = MFCC.CostID};
    });
}

void TQZDETAILMF1() {
    runCodeList("TQZDetailMF1", &Tables::QZDMF, &record::MF_SETUP::Dtl1Name, 100);
}

// From here on the caption's number runs one ahead of the table's: QZDMF2 goes with Dtl3Name,
// QZDMF3 with Dtl4Name and QZDMF4 with Dtl5Name.
void TQZDETAILMF2() {
    runCodeList("TQZDetailMF2", &Tables::QZDMF2, &record::MF_SETUP::Dtl3Name, 1020);
}

void TQZDETAILMF3() {
    runCodeList("TQZDetailMF3", &Tables::QZDMF3, &record::MF_SETUP::Dtl4Name, 1020);
}

void TQZDETAILMF4() {
    runCodeList("TQZDetailMF4", &Tables::QZDMF4, &record::MF_SETUP::Dtl5Name, 1020);
}

} // namespace korva
