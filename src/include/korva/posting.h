#pragma once

// Month end: batch posting, order closing, variance allocation and actual cost.
namespace korva {

void MF_BatchPost();
void MF_BatchUnpost();

void PClosePO();
void PReopenPO();

void CalcVarianceAllocation();
void TOrderVarAllocationPrePost();
/// Lists the orders behind the allocation row in MF_OVAP.
void TOrderVarAllocationPrePostDtl();

void RecalculateOrderCostAct();

} // namespace korva
