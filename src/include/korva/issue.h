#pragma once

#include <string>

// Material issue.
namespace korva {

void TMATERIALISSUE();
/// Mode 1 with a change request shows the issue as if it were void.
void FMATERIALISSUE(int mode);
void FMATERIALISSUEDTL();
void FMFADDITIONALREMARK();
void FMFADDITIONALREMARKDTL();

/// Mode 1 asks for an operation at the work centre; mode 99 also for an order type that the login may use.
void SELECTPRODUCTIONORDER_ISSUE(int mode, const std::string& workCenterID);
void SELECTRECEIPTFG_ISSUE(int mode, const std::string& workCenterID);

void CHOOSEOPERATIONNO(const std::string& orderNo);
void SELECTOPERATIONNO(const std::string& orderNo);
void SELECTOPERATIONNO_FG();

void CHOSEISSUEITEM(int useBom, int allowMinus, int asProductReceipt);
void SELECTITEMISSUE();
void SELECTITEMISSUE_FG();
void SELECTITEMISSUERECEIPT();
void SELECTITEMPRODUCTION2(int useBom, int allowMinus);

} // namespace korva
