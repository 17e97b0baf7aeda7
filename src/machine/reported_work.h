#pragma once

#include "common/codes.h"
#include "platform/ui/code_field.h"
#include "platform/ui/window.h"
#include "suitable_work.h"

namespace korva::machine {

/// What the line in MCD reports on: an operation or an activity, on one machine step of one operation of an order.
/// They are chosen in that order, each fixing the one before; choosing the kind again starts over.
class ReportedWork : public Control, private Buffers {
public:
    explicit ReportedWork(Window& window);

    /// Reads the switches and, for a line that was completed before, its work, which can no longer be chosen.
    void read();
    bool isOperation() const { return kind == LineType::Operation; }
    /// Whether the order's type has its materials issued by machine usage.
    bool backflushes() const { return backflushes_; }
    /// Whether all that is needed has been chosen. If not, says what is missing and goes there.
    bool insistOnOperation();
    bool insistOnStep(bool newLine);

    int kind = LineType::Operation;
    // Blank until they are chosen.
    record::MF_OrderHdr order;
    record::MF_OrderDtl operation;
    record::MF_OrderDtlMch step;

    // Handlers added to these run once the choice has been taken or, for an operation or a step, dropped.
    Control& kindField;
    Control& byMachineField;
    CodeField& orderField;
    CodeField& operationField;
    CodeField& stepField;
    /// Runs when the order has been taken, refused or cleared.
    Handler onNewOrder;

private:
    void startOver();
    void takeOrder();
    void takeOperation();
    void takeStep();
    void takeActivity();
    bool activityKnown();
    bool isActivity() const;
    void setOrder(const std::optional<record::MF_OrderHdr>& found);
    bool missing(const char* text, Control& field);

    Context& ctx_;
    SuitableWork suitable_;
    bool backflushes_ = false;
    bool fixed_ = false;
    std::string machineName_;
    CodeField& activityField_;
};

} // namespace korva::machine
