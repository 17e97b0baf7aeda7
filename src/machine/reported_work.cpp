/*
 * Takes the choices of order, operation and step into MCD and loads the records behind them. For
 * these three, the typed number is first taken out of MCD, looked up under the conditions of
 * suitable_, and written back only if a record qualifies. A zero or blank in MCD therefore means
 * not chosen, and the enabling conditions of the fields rest on that. The order changes through
 * setOrder, which keeps MCD, Glo and the backflush flag in line with it.
 */
#include "reported_work.h"

#include "korva/machine.h"
#include "line_rules.h"
#include "messages.h"
#include "platform/beldu/beldu.h"

#include <utility>

namespace korva::machine {

ReportedWork::ReportedWork(Window& window)
    : Control(window, Kind::Form), Buffers(window.ctx),
      kindField(
          window.radios("LOC:TYPE", kind, {{"Operation", LineType::Operation}, {"Activity", LineType::Activity}})),
      byMachineField(
          window.check("LOC:ORDERAPPROPRIATEMACHINE", suitable_.byMachineOnly, "Order Appropriate By Machine")),
      orderField(window.make<CodeField>(
          window.entry(MCD.OrderNo), "LOOKUP:ORDERNO", MFOH2.TrNo,
          [this] { SELECTMCHORDER(suitable_.byMachineOnly, suitable_.workCenter, suitable_.useSchedule, kind); })),
      operationField(window.make<CodeField>(window.entry(MCD.OperNo, "n5"), "LOOKUP:OPERNO", MFOD3.OperNo,
                                            [this] {
                                                SELECTMCHOPERNO(suitable_.byMachineOnly, suitable_.workCenter,
                                                                suitable_.useSchedule, order.SiteID, order.Sys);
                                            })),
      stepField(window.make<CodeField>(window.entry(MCD.Seq, "n5"), "LOOKUP:SEQ", MFOD2.Seq,
                                       [this] {
                                           SELECTMCHMACHINEPROD(suitable_.byMachineOnly, suitable_.workCenter,
                                                                suitable_.useSchedule, order.SiteID, order.Sys);
                                       })),
      ctx_(window.ctx), activityField_(window.make<CodeField>(window.entry(MCD.ActivityID), "LOOKUP:ACTIVITYID",
                                                              MFCC.CostID, SELECTCCACTIVITY)) {
    kindField.prompt("&Type :").onAccepted([this] { startOver(); });
    // The zero in the next field down is what keeps this one open, so a refused operation leaves
    // the order changeable.
    orderField.prompt("&Order No :").enabledWhen([this] { return MCD.OperNo == 0; });
    orderField.entry.onAccepted([this] { takeOrder(); });
    operationField.prompt("Operation No :").enabledWhen([this] { return MCD.Seq == 0; });
    operationField.entry.onAccepted([this] { takeOperation(); });
    stepField.prompt("Sequence No :").enabledWhen([this] { return MCD.Seq == 0; });
    stepField.entry.onAccepted([this] { takeStep(); });
    activityField_.entry.onAccepted([this] { takeActivity(); }).validWhen([this] { return activityKnown(); });
    activityField_.describedBy("LOC:ACTIVITYDESC", MFCC.Description).prompt("Activity ID:");
    activityField_.shownWhen([this] { return !isOperation(); });
    for (Control* choice :
         std::initializer_list<Control*>{&kindField, &orderField, &operationField, &stepField, &activityField_})
        choice->enabledWhen([this] { return !fixed_; });

    contain({&window.row(kindField, window.stretch(), byMachineField), &orderField,
             &window.row(operationField,
                         window.output("LOC:NEXTOPERNO", operation.NextOperNo, "n5").prompt("Next Operation No:")),
             &window.row(stepField, window.output(MCD.McID).prompt("Machine :"),
                         window.output("LOC:MCHDESC", machineName_).width(25)),
             &activityField_});
}

void ReportedWork::read() {
    suitable_.byMachineOnly = GETCONFIG(ctx_, "MF_OrderAppropriateMachine", 0);
    suitable_.useSchedule = GETCONFIG(ctx_, "MF_MRVOrderAppropriatePP", 0);
    suitable_.workCenter = ctx_.sql.text("select WCID from MF_Machine where McID = ?", MCH.McID);
    // A type other than 0 marks a line completed before; without one there is no work to load yet.
    fixed_ = MCD.Type != 0;
    if (!fixed_)
        return;

    kind = MCD.Type;
    // Goes from the order down, since each lookup uses keys of the record found before it. A
    // record that is not found leaves a blank one, and for the order that blanks MCD.OrderNo too.
    setOrder(MFOH2.FindWhere("TrNo = ?", MCD.OrderNo));
    operation = MFOD3.FindWhere("SiteID = ? and Sys = ? and OperNo = ?", order.SiteID, order.Sys, MCD.OperNo)
                    .value_or(record::MF_OrderDtl{});
    step = MFOD2.Find(operation.Sys2, MCD.Seq).value_or(record::MF_OrderDtlMch{});
    machineName_ = MFM.Find(MCD.McID).value_or(record::MF_Machine{}).Description;
    ctx_.Glo.OperNo = MCD.OperNo;
}

bool ReportedWork::insistOnOperation() {
    // Checked from the order down, so that the message names the first gap. An activity passes
    // here without either.
    if (isOperation() && MCD.OrderNo.empty())
        return missing("Order No not completed", orderField);
    if (isOperation() && MCD.OperNo == 0)
        return missing("Number of operation not completed", operationField);
    return true;
}

bool ReportedWork::insistOnStep(bool newLine) {
    // A new line needs its step even for an activity; a stored activity line may go without one.
    if ((newLine || isOperation()) && MCD.Seq == 0)
        return missing("Machine ID not completed!", stepField);
    if (!isOperation() && MCD.ActivityID.empty())
        return missing("Activity ID cannot be emptied.", activityField_);
    return true;
}

void ReportedWork::startOver() {
    MCD.OperNo = MCD.Seq = 0;
    MCD.McID.clear();
    machineName_.clear();
    operation = {};
    step = {};
    // The activity code is dropped only on a change to operation, where its field is hidden.
    if (isOperation()) {
        MCD.ActivityID.clear();
        activityField_.refresh();
    }
    setOrder(std::nullopt);
    onNewOrder();
}

void ReportedWork::takeOrder() {
    // The number leaves the record until it has qualified, so that a question that fails lets nothing through.
    const std::string typed = std::exchange(MCD.OrderNo, order.TrNo);
    // The number has to exist, suit the kind of work and belong to a production or service order.
    // Failing any of these gives a blank order, and setOrder then clears MCD.OrderNo.
    setOrder(MFOH2.FindWhere("TrNo = ? and ? and TrType in (select TrType from MF_TrType where TransCode in (?, ?))",
                             typed, suitable_.orders(ctx_, kind), MfTransCode::ProductionOrder,
                             MfTransCode::ServiceOrder));
    // Runs for a refused number too, so that handlers can drop what belonged to the former order.
    onNewOrder();
    if (MCD.OrderNo.empty())
        orderField.select();
}

void ReportedWork::takeOperation() {
    const int typed = std::exchange(MCD.OperNo, 0);
    operation = {};
    const auto found = MFOD3.FindWhere("OperNo = ? and ?", typed, suitable_.operations(ctx_, order.SiteID, order.Sys));
    // Only operations are bound to the sequence. If operation 20 has 10 before it, it is refused
    // until a document that is not void reports on 10; a PrevOperNo of 0 means that there is
    // nothing to wait for.
    if (found && isOperation() && found->PrevOperNo != 0 && !operationReported(ctx_, MCD.OrderNo, found->PrevOperNo))
        ctx_.tell({"Previous operation numbers must be inputted first", "Warning", MessageIcon::Question});
    else if (found)
        operation = *found;
    // A number that was not found or was refused leaves the blank operation, so both places end at
    // 0, which means not chosen.
    ctx_.Glo.OperNo = MCD.OperNo = operation.OperNo;
}

void ReportedWork::takeStep() {
    const int typed = std::exchange(MCD.Seq, 0);
    const auto found = MFOD2.FindWhere("Seq = ? and ?", typed, suitable_.steps(ctx_, order.SiteID, order.Sys));
    if (!found)
        return;
    machineName_ = MFM.Find(MCH.McID).value_or(record::MF_Machine{}).Description;
    step = *found;
    MCD.Seq = step.Seq;
    // The machine comes from the document's header, not from the step, as does the name looked up
    // above.
    MCD.McID = MCH.McID;
}

void ReportedWork::takeActivity() {
    if (isActivity())
        return;
    activityField_.refresh();
    activityField_.select();
}

/// A refused code stays in its field, so OK has to ask again, and offers the lookup.
bool ReportedWork::activityKnown() {
    // A blank code passes here, as insistOnStep asks for it. For an unknown one the lookup opens
    // with the typed code in MFCC, and leaving it without a choice keeps the field invalid.
    if (!MCD.ActivityID.empty() && !isActivity()) {
        MFCC.CostID = MCD.ActivityID;
        if (ctx_.call(Request::Select, SELECTCCACTIVITY) != Response::Completed)
            return false;
        MCD.ActivityID = MFCC.CostID;
    }
    return true;
}

bool ReportedWork::isActivity() const {
    return ctx_.sql.exists("select from MF_CostCode where CostID = ? and Type_ = ?", MCD.ActivityID,
                           CostType::Activity);
}

void ReportedWork::setOrder(const std::optional<record::MF_OrderHdr>& found) {
    // Without an order no type is looked up and the flag is false.
    backflushes_ = found && MFTT.Find(found->TrType).value_or(record::MF_TrType{}).Backflush == 1;
    order = found.value_or(record::MF_OrderHdr{});
    ctx_.Glo.OrderNo = MCD.OrderNo = order.TrNo;
}

bool ReportedWork::missing(const char* text, Control& field) {
    // The result is always false, so that the insist methods can return it directly.
    ctx_.tell(reminder(text));
    field.select();
    return false;
}

} // namespace korva::machine
