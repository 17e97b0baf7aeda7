/*
 * Implements the inventory-transaction helpers declared in the header: thin wrappers around
 * database routines, and the lookups that let a user pick a code. Each wrapper works on the
 * Context it is given and keeps nothing between calls. The lookups take no Context: they hand
 * runLookup a function that builds the Lookup from the Context it receives. The eight code lists
 * differ only in table and caption, so they all go through runCodeList.
 */
#include "vardolinek.h"

#include "platform/ui/lookup.h"

namespace korva {
namespace {

/// A code list is titled with the caption that the set-up gives its field.
template <class Codes>
void runCodeList(const char* name, Codes Tables::*table, std::string record::QZSetup::*caption) {
    // Everything is captured by value because the builder is a function handed on; the member
    // pointers are resolved only against the ctx it receives. The name is kept as a plain pointer,
    // so pass a string literal.
    runLookup([=](Context& ctx) {
        Codes& codes = ctx.*table;
        // Without set-up row 1 the caption falls back to that of a default QZSetup, and the list
        // still opens.
        return Lookup{.name = name,
                      .caption = ctx.QZS.Find(1).value_or(record::QZSetup{}).*caption,
                      .rows = from(codes),
                      .columns = {{"ID", codes.ID, 80}, {"Description", codes.Description, 200}},
                      .key = codes.ID};
    });
}

} // namespace

std::string INGETNEWTRNO(Context& ctx, const std::string& type, int period, const std::string& site, int sys) {
    return ctx.sql.call("INGetNewTrNo", type, period, site, sys).text();
}

Decimal INGETCONVUNIT(Context& ctx, const std::string& unitSet, const std::string& fromUnit, const std::string& toUnit,
                      Decimal quantity) {
    // This test comes before the comparison, so two empty units give 0 and not the quantity. With
    // both units "PCS", 12 comes back as 12 without a database call.
    if (toUnit.empty())
        return 0;
    return fromUnit == toUnit ? quantity : ctx.sql.call("Unit_Conv", unitSet, fromUnit, toUnit, quantity).decimal();
}

bool INDETAILSEXIST(Context& ctx, const std::string& site, int sys) {
    return ctx.sql.exists("select from DBA.INTransDtl where SiteID = ? and Sys = ?", site, sys);
}

void SELECTQZXRPERIODCOM() {
    runLookup([](Context& ctx) {
        auto& QZX3 = ctx.QZX3;
        // A period can have rates for several currency pairs; fixing both currencies keeps the
        // join to the pair in GLO.
        const Sql rate("QZX4.XRPeriod = QZX3.XRPeriod and QZX4.Ccy1 = ? and QZX4.Ccy2 = ?", ctx.GLO.Ccy1, ctx.GLO.Ccy2);
        return Lookup{.name = "SelectQZXRPeriodCom",
                      .caption = "Select Exchange Rate",
                      .rows = from(QZX3).join(ctx.QZX4, rate),
                      .columns = {{"ID", QZX3.XRPeriod, 40},
                                  {"From", QZX3.Date1, 50},
                                  {"To", QZX3.Date2, 50},
                                  {"Type", QZX3.XRType, 35},
                                  {"Standard Rate", ctx.QZX4.Rate, 65}},
                      .key = QZX3.XRPeriod};
    });
}

void TQZHEADER1() {
    runCodeList("TQZHeader1", &Tables::QZH, &record::QZSetup::Hdr1Name);
}

void TQZHEADER2() {
    runCodeList("TQZHeader2", &Tables::QZH2, &record::QZSetup::Hdr2Name);
}

void TQZHEADER3() {
    runCodeList("TQZHeader3", &Tables::QZH3, &record::QZSetup::Hdr3Name);
}

void TQZHEADER4() {
    runCodeList("TQZHeader4", &Tables::QZH4, &record::QZSetup::Hdr4Name);
}

void TQZDETAIL1() {
    runCodeList("TQZDetail1", &Tables::QZD1, &record::QZSetup::Dtl1Name);
}

// From here on the list number is one behind the table and caption number: TQZDETAIL2 shows QZD3
// under Dtl3Name, and TQZDETAIL4 shows QZD5 under Dtl5Name.
void TQZDETAIL2() {
    runCodeList("TQZDetail2", &Tables::QZD3, &record::QZSetup::Dtl3Name);
}

void TQZDETAIL3() {
    runCodeList("TQZDetail3", &Tables::QZD4, &record::QZSetup::Dtl4Name);
}

void TQZDETAIL4() {
    runCodeList("TQZDetail4", &Tables::QZD5, &record::QZSetup::Dtl5Name);
}

} // namespace korva
