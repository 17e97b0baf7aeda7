/*
 * Asks the database whether later work or an inspection rests on machine usage that is to be
 * deleted.
 */
#include "removal.h"

#include "common/codes.h"

namespace korva::machine {

bool laterOperationReported(const Document& document) {
    return document.ctx.sql.call("MF_CheckMCHUsageDel", document.SiteID, document.Sys).integer() == 1;
}

Verdict receiptsUninspected(Context& ctx, const Sql& lines) {
    // An inspection's issue carries the receipt's number in OrderNo, hence the match with TrNoRcp.
    if (ctx.sql.exists("select from INTransHdr h join INTransDtl d using (SiteID, Sys) "
                       "where h.TransCode = ? and h.Mf = ? and h.Void_ = 0 "
                       "and d.OrderNo in (select TrNoRcp from MF_MCHTransDtl MCD where ?)",
                       TransCode::Issue, MfMark::Inspection, lines))
        return warning("It cannot be deleted.||Inspection Receive FG/Product has been Created.");
    return {};
}

Check failingUnder(std::string caption, Check check) {
    return [caption = std::move(caption), check = std::move(check)](const Document& document) {
        // Starts as a refusal without text; only a check that runs to its end replaces it, so a
        // failed question still blocks the deletion.
        Verdict verdict = Refusal(Binding());
        const auto ask = [&] { verdict = check(document); };
        attempt(document.ctx, ask, caption);
        return verdict;
    };
}

} // namespace korva::machine
