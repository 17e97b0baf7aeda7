#pragma once

// Finished-goods receipt.
namespace korva {

void TPRODUCTRECEIPT();
/// Mode 1 with a change request shows the receipt as if it were void.
void FPRODUCTRECEIPT(int voidMode);
void FPRODUCTRECEIPTDTL();
/// Changes the reference, remarks and expiry date of the only lot of the receipt in INT4.
void CHANGELOTREFREMARKS();

/// The last operations of the order Glo.OrderNo: MFOD3.OperNo. The highlighted one's key goes to Glo.OperSys2.
void SELECTOPERNORCP();
/// The machine steps of operation Glo.OperNo of the order Glo.OrderNo: MFOD2.Seq.
void SELECTMACHINEPRODUCTION();
/// The lots that hold stock of the item, at the location and in the period of the line in INT2: INL2.LotID.
void SELECTLOTIDREC();
/// Locations that are not blocked: INL.LocationID. Mode 1 lists only stores outside quality control, mode 2 only the
/// shop floor.
void SELECTMFLOCATION_TRF(int mode);

} // namespace korva
