/*
 * Describes the extra fields of inventory headers and lines, and runs a window that changes those
 * of a stored line. headerExtraFields and lineExtraFields tie fields of INT4 and INT2 to their
 * names and lookup flags in QZS, to their code lists and to the query for the IDs in use with a
 * kind of document. The window builds its controls from lineExtraFields and edits INT2, which must
 * hold the line beforehand.
 */
#include "inventory_extra_fields.h"

#include "platform/ui/update_form.h"
#include "vardolinek.h"

namespace korva {
namespace {

// Works for the various code lists as long as they have ID and Description. Without a last
// argument the Binding is empty, which converts to false.
template <class List>
ExtraFieldSet::Codes codes(int& flag, List& list, Control::Handler lookup, const char* button, Binding blocked = {}) {
    return {flag, list.ID, list.Description, std::move(lookup), button, blocked};
}

class LineExtraFieldsForm : public UpdateForm {
public:
    LineExtraFieldsForm(Context& ctx, const std::string& kind) : UpdateForm(ctx, "FIN_EditExtraFields", "", ctx.INT2) {
        setCaption("Edit Extra Fields");
        // Called without its third argument, lineExtraFields uses BlockedCodes::Taken, so this
        // window binds no Blocked field.
        auto& fields = make<ExtraFields>(lineExtraFields(ctx, kind));
        // Issues and receipts of the shop floor keep the key of their operation in the number.
        fields.group(5).readOnlyWhen([this] { return INT4.Mf == 1; });
        layout(fields, row(stretch(), ok, cancel));
    }

private:
    bool Init() override {
        // Nothing that was typed into the line's own form may be stored along with the extra fields.
        INT2.Revert();
        return UpdateForm::Init();
    }

    bool TakeCompleted() override {
        // Set before the base method runs, so that the name is in the record when the base
        // completes it.
        INT2.Changed_by = GLO.CurrentLogin;
        return UpdateForm::TakeCompleted();
    }
};

} // namespace

ExtraFieldSet headerExtraFields(Context& ctx, const std::string& kind) {
    auto& INT4 = ctx.INT4;
    auto& QZS = ctx.QZS;
    // kind is bound as a parameter of the query, and must equal a TransCode to find rows. The
    // number and the date have no code list.
    return {.setup = &QZS,
            .idsInUse = Sql("select ID from DBA.QZHeaderTransaction where TransCode = ?", kind),
            .fields = {{1, INT4.String1, QZS.Hdr1Name, "HT1", codes(QZS.Lookup1, ctx.QZH, TQZHEADER1, "CALLLOOKUP:3")},
                       {2, INT4.String2, QZS.Hdr2Name, "HT2", codes(QZS.Lookup2, ctx.QZH2, TQZHEADER2, "CALLLOOKUP:4")},
                       {3, INT4.String3, QZS.Hdr3Name, "HT3", codes(QZS.Lookup3, ctx.QZH3, TQZHEADER3, "CALLLOOKUP:5")},
                       {4, INT4.String4, QZS.Hdr4Name, "HT4", codes(QZS.Lookup4, ctx.QZH4, TQZHEADER4, "CALLLOOKUP:6")},
                       {5, INT4.Numeric1, QZS.Hdr5Name, "NHT"},
                       {6, INT4.Date1, QZS.HdrDate1, "DHT"}}};
}

ExtraFieldSet lineExtraFields(Context& ctx, const std::string& kind, BlockedCodes blocked) {
    auto& INT2 = ctx.INT2;
    auto& QZS = ctx.QZS;
    // The Binding holds the address of the list's Blocked field inside ctx, so the set must not
    // outlive that record. Captured by copy, blocked remains valid for the lambda.
    const auto blockable = [=](int& flag, auto& list, Control::Handler lookup, const char* button) {
        return codes(flag, list, std::move(lookup), button,
                     blocked == BlockedCodes::Refused ? Binding(list.Blocked) : Binding());
    };
    // The leading number follows the field in INT2, not the place in the list: Numeric1 is 5 but
    // comes second, beside Dtl2Name. From there on the names run one ahead, so String2 goes with
    // Dtl3Name. The first text uses codes directly and gets no Blocked binding even under Refused.
    return {.setup = &QZS,
            .idsInUse = Sql("select ID from DBA.QZDetailTransaction where TransCode = ?", kind),
            .fields = {
                {1, INT2.String1, QZS.Dtl1Name, "DT1", codes(QZS.DtlLookup1, ctx.QZD1, TQZDETAIL1, "CALLLOOKUP:2")},
                {5, INT2.Numeric1, QZS.Dtl2Name, "NDT"},
                {2, INT2.String2, QZS.Dtl3Name, "DT3", blockable(QZS.DtlLookup3, ctx.QZD3, TQZDETAIL2, "CALLLOOKUP:3")},
                {3, INT2.String3, QZS.Dtl4Name, "DT4", blockable(QZS.DtlLookup4, ctx.QZD4, TQZDETAIL3, "CALLLOOKUP:4")},
                {4, INT2.String4, QZS.Dtl5Name, "DT5", blockable(QZS.DtlLookup5, ctx.QZD5, TQZDETAIL4, "CALLLOOKUP:5")},
            }};
}

void FIN_EDITEXTRAFIELDS(const std::string& kind) {
    runWindow<LineExtraFieldsForm>(kind);
}

} // namespace korva
