/*
 * Lists and edits the remarks on documents and on their lines with one shared implementation. The
 * two public tab functions hand remarksTab the table, QZAR for a document and QZAD for a line,
 * while RemarkForm chooses by Variant::ofLine. Tab and form are joined through globals: announce
 * writes the owner's key to GLO before the form is called, and PrimeFields copies the key into a
 * new record, though a document's remark takes SiteID and Sys from INT4.
 */
#include "remarks.h"

#include "platform/ui/zubsql1.h"

namespace korva {
namespace {

struct TabLook {
    const char* title;
    const char* right;
    const char* buttonSuffix;
    std::string numberTitle;
    /// A document's remarks lie beside its "&ID" page, and their buttons take the letters of the lines' buttons.
    bool besideIdPage = false;
};

// The owner refers to fields of a record buffer, so each call filters by the key that the buffer
// holds at that moment. LineNo joins the filter only for a line's remarks.
Sql remarksOf(const RemarkOwner& owner) {
    return Sql::allOf({Sql("SiteID = ? and Sys = ? and App = ?", owner.site, owner.sys, owner.app),
                       owner.line != nullptr ? Sql("LineNo = ?", *owner.line) : Sql()});
}

// For a document GLO.LineNo keeps its former value; PrimeFields does not read it in that case.
void announce(HostGlobals& GLO, const RemarkOwner& owner) {
    GLO.App = owner.app;
    GLO.SiteID = owner.site;
    GLO.Sys = owner.sys;
    if (owner.line != nullptr)
        GLO.LineNo = *owner.line;
}

template <class Remarks>
Control& remarksTab(Window& window, const RightsMask& rights, Remarks& remarks, const RemarkOwner& owner,
                    const TabLook& look, Control::Handler form) {
    Context& ctx = window.ctx;
    UpdateButtons buttons(window, look.buttonSuffix);
    if (look.besideIdPage)
        buttons.giveWayToId();
    buttons.insert.shownWhen(rights.granted("Insert Remarks"));
    buttons.change.shownWhen(rights.granted("Change Remarks"));
    buttons.remove.shownWhen(rights.granted("Delete Remarks"));

    auto& list = window.make<ZUBSQL1>("LIST:3");
    list.SetView(
            from(remarks),
            {{"No", remarks.Number, 20}, {"Remarks", remarks.Remarks, 220}, {look.numberTitle, remarks.Remarks2, 70}})
        .SetWhereClause([owner] { return remarksOf(owner); })
        .InitUpdate(buttons, [&ctx, owner, form = std::move(form)](Request request) {
            // Must come before the call: otherwise a new remark on a line would be primed with
            // whatever key an earlier use left in GLO.
            announce(ctx.GLO, owner);
            return ctx.call(request, form);
        });
    return window.page(look.title, list, window.row(buttons.row, window.stretch()))
        .shownWhen(rights.granted(look.right));
}

FileManager& remarksTable(Context& ctx, bool ofLine) {
    // The two tables have different types, so one arm is cast to the common base and the other can
    // then convert to it.
    return ofLine ? static_cast<FileManager&>(ctx.QZAD) : ctx.QZAR;
}

} // namespace

Control& documentRemarksTab(Window& window, const RightsMask& rights, RemarkOwner document, Control::Handler form) {
    return remarksTab(window, rights, window.ctx.QZAR, document, {"&Remarks", "Remarks", ":2", "Numeric Remarks", true},
                      std::move(form));
}

Control& lineRemarksTab(Window& window, const RightsMask& rights, RemarkOwner line, std::string numberTitle,
                        Control::Handler form) {
    return remarksTab(window, rights, window.ctx.QZAD, line,
                      {"&Additional Remarks", "Additional Remarks", ":3", std::move(numberTitle)}, std::move(form));
}

// The base class is initialised first, so it reads name and ofLine before variant is moved into
// variant_.
RemarkForm::RemarkForm(Context& ctx, Variant variant)
    : UpdateForm(ctx, variant.name,
                 variant.ofLine ? "Update the QZAdditionalRemarksDetail File" : "Update the QZAdditionalRemarks File",
                 remarksTable(ctx, variant.ofLine)),
      variant_(std::move(variant)) {
    Control& text = memo(variant_.ofLine ? QZAD.Remarks : QZAR.Remarks).prompt("Remarks:").width(50);
    Control& number = entry(variant_.ofLine ? QZAD.Remarks2 : QZAR.Remarks2).prompt(variant_.numberPrompt);
    layout(tabs(page("General", form(text, number).readOnlyWhen([this] { return readOnly_; }))),
           row(stretch(), ok.enabledWhen([this] { return !readOnly_; }), cancel));
    text.select();
}

bool RemarkForm::Init() {
    // Asked once per Init, ahead of the base class; the fields, the OK button and MayDelete all go
    // by this answer.
    readOnly_ = variant_.readOnly(ctx);
    return UpdateForm::Init();
}

/// The database gives the running number.
void RemarkForm::PrimeFields() {
    if (variant_.ofLine) {
        QZAD.SiteID = GLO.SiteID;
        QZAD.Sys = GLO.Sys;
        QZAD.LineNo = GLO.LineNo;
        QZAD.App = GLO.App;
    } else {
        QZAR.SiteID = INT4.SiteID;
        QZAR.Sys = INT4.Sys;
        QZAR.App = GLO.App;
    }
}

bool RemarkForm::MayDelete() {
    if (readOnly_)
        tell(warning("It cannot be deleted."));
    return !readOnly_;
}

} // namespace korva
