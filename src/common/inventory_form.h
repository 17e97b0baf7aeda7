#pragma once

#include "extra_fields.h"
#include "header_form.h"
#include "platform/ui/code_field.h"

namespace korva {

/// What the header forms of issues, receipts and inspections have in common on top of every header form: the entity,
/// the exchange rate that follows from type and date, the extra fields, and the way they are numbered.
///
/// Their rights lists also have "Entity ID", "ExtraField" and "ExtraField1" to "ExtraField6".
class InventoryForm : public HeaderForm {
protected:
    InventoryForm(Context& ctx, HeaderKind kind);

    bool Init() override;
    /// Everything but the marks that tell the kinds apart. A form that overrides it calls this first.
    void PrimeFields() override;
    bool TakeOk() override;
    bool TakeViewOk() override { return TakeOk() && HeaderForm::TakeViewOk(); }
    void takeDate() override;
    void lineFormReturned() override;
    void createApprovalRows() override;
    std::string nextNumber() override;

    /// Whether a change of date is to look for another rate period.
    virtual bool typeChosen() const { return !type.Shown().empty(); }

    enum class RateSource { Date, Type, TypedPeriod };
    /// A document without lines has got its rate period, and its entity is open: the form opens what comes next.
    /// After a change of date the period may still lack its rate.
    virtual void rateSettled(RateSource source) = 0;
    /// The user typed another rate period on a document with lines, which are closed from now on.
    virtual void rateChangedUnderLines() {}
    /// The user typed another rate period on a document without lines. Unless the form says otherwise, the rate is
    /// settled only when the period has one.
    virtual void ratePeriodTyped();

    /// The rules of a newly chosen type: number, entity and rate period. A form calls it from its handler of `type`.
    void applyType();
    /// Opens a change request as if the document were void, so that nothing can be stored.
    void showAsVoid();
    /// Opened as void: OK stays off.
    bool voidView() const { return voidView_; }
    /// An approved document without approvers was entered elsewhere, and the extra fields here are not its own.
    void hideExtraFieldsOfForeignDocument();

    /// The columns of cost and price with which the line list ends.
    std::vector<ListColumn> withCostColumns(std::vector<ListColumn> columns, const char* costPicture = nullptr);
    /// Whether the warehouse of the header's second location wants prices shown.
    bool warehouseShowsPrices();

    Control& exchangeRatePage();
    Control& extraFieldsPage();
    HeaderRules::Unless noExtraFieldCaptioned() const;

    Decimal standardRate;

    FileDropClass& entity = make<FileDropClass>("", INT4.EntityID, [this] {
        return Sql("select EntityID, EntityID from QZENTITY where EntityID between ? and ? or EntityID = ? order by 1",
                   GLO.Entity1, GLO.Entity2, INT4.EntityID);
    });
    /// The drop list with its description; the prompt is on `entity`.
    Control& entityRow = row(entity.prompt("Entity ID"), output(QZE.Description));
    CodeField& ratePeriod;

private:
    enum class RateSearch { NoPeriod, SamePeriod, NewPeriod };
    RateSearch searchRatePeriod();
    bool readRatePeriod();
    void takeRatePeriod();
    void takeEntity();
    void closeLinesUntilReopened();

    bool voidView_ = false;
    bool foreignDocument_ = false;
    record::QzXrPeriod shownRatePeriod_;
    Decimal currencyRate_ = 1;
    ExtraFields& extraFields_;
};

} // namespace korva
