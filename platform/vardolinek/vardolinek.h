#pragma once

#include "platform/thread/context.h"

// The inventory-transaction library.
namespace korva {

/// Takes the next document number of a type in a period for the header being completed, which the database then
/// lets the login write over the header's provisional or hand-typed number.
std::string INGETNEWTRNO(Context& ctx, const std::string& type, int period, const std::string& site, int sys);
/// A quantity in another unit of its unit set.
Decimal INGETCONVUNIT(Context& ctx, const std::string& unitSet, const std::string& fromUnit, const std::string& toUnit,
                      Decimal quantity);
bool INDETAILSEXIST(Context& ctx, const std::string& site, int sys);

/// The lookup of exchange-rate periods: QZX3.XRPeriod.
void SELECTQZXRPERIODCOM();

// The code lists of the header extra fields (QZH.ID to QZH4.ID) and of the line extra fields (QZD1.ID, QZD3.ID to
// QZD5.ID).
void TQZHEADER1();
void TQZHEADER2();
void TQZHEADER3();
void TQZHEADER4();
void TQZDETAIL1();
void TQZDETAIL2();
void TQZDETAIL3();
void TQZDETAIL4();

} // namespace korva
