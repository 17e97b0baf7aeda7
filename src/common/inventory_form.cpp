/*
 * Keeps the entity and the exchange rate of an inventory header in step with its type and date. A
 * change of date or type runs searchRatePeriod, while a typed period goes through takeRatePeriod;
 * both use readRatePeriod to load the period's dates and the standard rate. What the user may do
 * next is governed by steps: a settled rate opens the entity and calls rateSettled, where the
 * concrete form carries on. Once a document has lines, a new rate closes them instead, and the
 * entity can no longer be changed.
 */
#include "inventory_form.h"

#include "platform/vardolinek/vardolinek.h"

#include <fmt/core.h>

namespace korva {

InventoryForm::InventoryForm(Context& ctx, HeaderKind kind)
    : HeaderForm(ctx, std::move(kind)),
      ratePeriod(make<CodeField>(entry(INT4.XRPeriod), "CALLLOOKUP:7", QZX3.XRPeriod, SELECTQZXRPERIODCOM)),
      extraFields_(make<ExtraFields>(headerExtraFields(ctx, document.kindName))) {
    lettersAroundTheIdPage();
    entity.onAccepted([this] { takeEntity(); });
    ratePeriod.prompt("Exchange Rate ID:");
    ratePeriod.entry.onAccepted([this] { takeRatePeriod(); }).validWhen([this] { return ratePeriod.exists(); });
    showByRights(extraFields_, rights, "ExtraField");

    // Each pair gives a condition that withholds the control and the sentence that explains it, so
    // the conditions are worded negatively: the entity row is shown unless the right is missing.
    // The lambdas that capture this read voidView_ and foreignDocument_ when a rule is evaluated,
    // which lets both flags be set after construction.
    rules
        .shown(entityRow, {{[](const HeaderState& s) { return !s.has("Entity ID"); },
                            "The entity is chosen only with the right Entity ID."}})
        .enabled(entity,
                 {whileReadOnly(), until(Step::Entity, "The entity is chosen once the exchange rate is known.")})
        .enabled(ratePeriod,
                 {whileReadOnly(), until(Step::Rate, "The exchange rate follows from the type and the date; "
                                                     "choose them first.")})
        .enabled(extraFields_, {whileReadOnly(),
                                {[](const HeaderState& s) { return !s.has("ExtraField"); },
                                 "The extra fields are filled in only with the right ExtraField."}})
        .shown(extraFields_, {{[this](const HeaderState&) { return foreignDocument_; },
                               "The document was approved elsewhere, and these extra fields are not its own."}})
        .enabled(ok, {{[this](const HeaderState&) { return voidView_; }, "A document shown as void is not stored."},
                      until(Step::Ok, "The document can be completed once it knows what its lines are for.")});
}

bool InventoryForm::Init() {
    if (!HeaderForm::Init())
        return false;
    if (inserting() && GLO.UseEntityType == 1 && QZTU.Find(INT4.TrType, GLO.CurrentLogin))
        INT4.EntityID = QZT.EntityID;
    // This fetch follows the default above, so that the description shown belongs to the entity
    // the header ends up with.
    QZE.TryFetch(INT4.EntityID);
    readRatePeriod();
    return true;
}

void InventoryForm::PrimeFields() {
    HeaderForm::PrimeFields();
    INT4.CurrencyID = GLO.Ccy1;
    INT4.TaxCalc = "N";
    INT4.TrType = GLO.INTrType;
}

bool InventoryForm::TakeOk() {
    return passes(*this, document, {extraFieldsFilled});
}

void InventoryForm::takeDate() {
    // Both expected dates follow the document date even when the rate period stays the same,
    // because they are set before the tests below.
    INT4.Expected_Dlv = INT4.Expected_Arv = INT4.TrDate;
    // The search stands last because it can replace the header's period and rate. With a shown
    // period of 1 to 31 March, a change from the 5th to the 20th stops at the second test and
    // leaves both alone.
    if (!typeChosen() || INT4.TrDate.within(shownRatePeriod_.Date1, shownRatePeriod_.Date2) ||
        searchRatePeriod() != RateSearch::NewPeriod)
        return;
    if (document.hasLines())
        return closeLinesUntilReopened();
    // A new period counts here even if it has no rate yet, unlike in applyType, which goes on only
    // with a rate other than zero.
    reach({Step::Entity});
    rateSettled(RateSource::Date);
}

void InventoryForm::lineFormReturned() {
    if (numberedByHand && INT4.TrNo.starts_with(':'))
        INT4.TrNo.clear();
}

void InventoryForm::createApprovalRows() {
    // The document's total goes along with the call; when the totals view has no row for the
    // document, the amount of an empty record is passed.
    if (period.open())
        sql.call("INCreate_INTransHdr_Approval", INT4.SiteID, INT4.Sys, INT4.TrType,
                 VSU.Find(INT4.SiteID, INT4.Sys).value_or(record::VSUMINTRANSDTL{}).TotalAmt);
}

std::string InventoryForm::nextNumber() {
    return INGETNEWTRNO(ctx, INT4.TrType, INT4.PeriodID, INT4.SiteID, INT4.Sys);
}

void InventoryForm::applyType() {
    readType();
    if (GLO.UseEntityType == 1) {
        INT4.EntityID = QZT.EntityID;
        QZE.TryFetch(INT4.EntityID);
    }
    // Without a date there is nothing to match a period against, and existing lines were costed at
    // the present rate, so in both cases the rate is left alone.
    if (INT4.TrDate.empty() || document.hasLines())
        return;
    searchRatePeriod();
    // The result of the search is not asked for: a period that was already right keeps its rate
    // and passes this test, while a missing period or one without a rate leaves zero and the
    // entity step is not opened from here.
    if (standardRate != 0) {
        reach({Step::Entity});
        rateSettled(RateSource::Type);
    }
}

void InventoryForm::showAsVoid() {
    // The mark in the header buffer makes the document look void, but it is voidView_ that the
    // rule on OK tests, so both are set.
    INT4.Void_ = 1;
    voidView_ = true;
}

void InventoryForm::hideExtraFieldsOfForeignDocument() {
    // The order of the tests spares the query unless an approved document is being changed.
    foreignDocument_ =
        changing() && INT4.Approved == 1 && !sql.exists("select from INTransHdrApproval where ?", document.key());
}

std::vector<ListColumn> InventoryForm::withCostColumns(std::vector<ListColumn> columns, const char* costPicture) {
    columns.insert(columns.end(), {{"COGS (" + GLO.Ccy1 + ")", INT2.COGSUnit, 60, costPicture},
                                   {"COGS (" + GLO.Ccy2 + ")", INT2.COGSUnit2, 60, costPicture},
                                   {"Unit Price", INT2.UnitPrice, 60},
                                   {"Taxable", INT2.Taxable, 40}});
    return columns;
}

bool InventoryForm::warehouseShowsPrices() {
    // A location that is unknown or has no warehouse finds no row and counts as not showing
    // prices.
    return sql.exists("select from INLOCATION l join INWAREHOUSE w on w.ID = l.WarehouseID "
                      "where l.LocationID = ? and w.ShowUnitPrice = 1",
                      INT4.LocationID2);
}

Control& InventoryForm::exchangeRatePage() {
    return page(
        "&Exchange Rate",
        group("Commercial", form(ratePeriod,
                                 row(output("QZX3:DATE1", shownRatePeriod_.Date1).prompt("Dates/Type:"),
                                     output("QZX3:DATE2", shownRatePeriod_.Date2).prompt("to"),
                                     output("QZX3:XRTYPE", shownRatePeriod_.XRType, "s5")),
                                 output("LOC:STDRATECOM", standardRate, "n14.2").prompt("Standard Exchange Rate:"),
                                 output("LOC:CURRRATECOM", currencyRate_, "n14.2").prompt("Currency Rate:"))));
}

Control& InventoryForm::extraFieldsPage() {
    Control& page = extraFieldsTab(*this, extraFields_);
    rules.shown(page, {noExtraFieldCaptioned()});
    return page;
}

HeaderRules::Unless InventoryForm::noExtraFieldCaptioned() const {
    return {[this](const HeaderState&) { return !extraFields_.anyCaptioned(); },
            "The plant has given none of this kind's extra fields a caption."};
}

InventoryForm::RateSearch InventoryForm::searchRatePeriod() {
    // Falls back to the rate step before searching, so the entity has to be opened again by
    // whoever called.
    reach({Step::Rate});
    const auto covering = QZX3.FindWhere("XRType = (select XRType from QZTRTYPE where TrType = ?) "
                                         "and ? between Date1 and Date2",
                                         INT4.TrType, INT4.TrDate);
    // Returns before the rate is cleared, so a period that still fits keeps the rate already
    // shown.
    if (covering && covering->XRPeriod == INT4.XRPeriod)
        return RateSearch::SamePeriod;

    // The period must be set before readRatePeriod, which looks it up in the header. The rate is
    // cleared because readRatePeriod leaves it untouched when it finds none, and the old period's
    // rate would otherwise stay under the new period.
    INT4.XRPeriod = covering ? covering->XRPeriod : 0;
    standardRate = 0;
    if (readRatePeriod())
        return RateSearch::NewPeriod;
    // A period without a rate is still a new period: the user is told, and the caller decides
    // whether to go on. If period 7 covers the date but has no rate, the header keeps 7 and
    // standardRate is 0.
    if (covering) {
        tell({fmt::format("Commercial Standard Rate for Exchange Rate Period = {} had not been set", INT4.XRPeriod),
              "Warning", MessageIcon::Information});
        return RateSearch::NewPeriod;
    }
    // With no period at all the header holds 0, and the lines step is withdrawn.
    reach({Step::Lines}, false);
    tell({"There is no appropriate Exchange Rate ID for this type.", "Warning", MessageIcon::Information});
    return RateSearch::NoPeriod;
}

/// Shows the header's rate period. False, with the rate left as it was, when it has none for the plant's currencies.
bool InventoryForm::readRatePeriod() {
    // An unknown period gives an empty record, so the page does not go on showing the dates of the
    // previous one.
    shownRatePeriod_ = QZX3.Find(INT4.XRPeriod).value_or(record::QzXrPeriod{});
    const auto rate = QZX4.Find(INT4.XRPeriod, GLO.Ccy1, GLO.Ccy2);
    if (rate)
        standardRate = rate->Rate;
    return rate.has_value();
}

void InventoryForm::takeRatePeriod() {
    if (!ratePeriod.entry.changed())
        return;
    // A typed period must exist and cover the document date. The refusal comes before
    // readRatePeriod, so the period and rate on display are still the earlier ones.
    const auto typed = QZX3.Find(INT4.XRPeriod);
    if (!typed || !INT4.TrDate.within(typed->Date1, typed->Date2))
        return ratePeriod.entry.refuse();

    readRatePeriod();
    if (document.hasLines()) {
        // The form is told first, and only then are the lines closed.
        rateChangedUnderLines();
        closeLinesUntilReopened();
    } else {
        ratePeriodTyped();
    }
}

void InventoryForm::ratePeriodTyped() {
    if (standardRate == 0)
        return;
    reach({Step::Entity});
    rateSettled(RateSource::TypedPeriod);
}

void InventoryForm::takeEntity() {
    if (entity.changed() && document.hasLines()) {
        // The old entity is put back first, so that the fetch below, which also runs after a
        // refusal, reads the row of the entity that remains.
        entity.putBack();
        tell(warning("Cannot change entity. This transaction has detail(s)"));
    }
    QZE.TryFetch(INT4.EntityID);
}

/// The lines on the screen were costed at the old rate.
void InventoryForm::closeLinesUntilReopened() {
    reach({Step::Lines}, false);
    tell({"Changes will be refreshed after window is reopened"});
}

} // namespace korva
