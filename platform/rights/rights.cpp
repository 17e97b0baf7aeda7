/*
 * Answers what a login may do from a copy of its rights held in the Context. The first question
 * loads that copy through ds_Refresh, and later ones read it until ds_Refresh runs again. The
 * table's name is shared by all contexts.
 */
#include "rights.h"

namespace korva {
namespace {

std::string dataPath;

const KnownRights& known(Context& ctx) {
    if (!ctx.rights)
        ds_Refresh(ctx);
    return *ctx.rights;
}

} // namespace

void ds_SetPath(std::string table) {
    dataPath = std::move(table);
}

void ds_CloseTables() {
    dataPath.clear();
}

Sql rightsTable() {
    return dataPath.c_str();
}

std::uint32_t ds_Allowed(Context& ctx, const std::string& key) {
    const auto& masks = known(ctx).masks;
    const auto mask = masks.find(key);
    return mask == masks.end() ? 0 : mask->second;
}

int ds_CurrentLevel(Context& ctx) {
    return known(ctx).level;
}

std::string ds_CurrentName(Context& ctx) {
    return known(ctx).name;
}

void ds_Refresh(Context& ctx) {
    if (dataPath.empty()) {
        // Empty rights count as loaded, so known does not come back here at each question.
        ctx.rights.emplace();
        return;
    }
    // The left join keeps the user's row when no masks are stored, so name and level still arrive.
    const Rows rows = ctx.db.run("select Name, Level, AccessKey, Mask from DBA.QZUsers "
                                 "left join ? using (LoginID) where LoginID = ?",
                                 rightsTable(), ctx.GLO.CurrentLogin);
    KnownRights rights{.name = rows.first(0).text(), .level = rows.first(1).integer()};
    for (int row = 0; row < rows.size(); ++row)
        rights.masks[rows.at(row, 2).text()] = rows.at(row, 3).integer();
    // Stored last, so a query that throws leaves the earlier copy in place.
    ctx.rights = std::move(rights);
}

void ds_SecwinMessage(Context& ctx, std::string_view name) {
    if (name != "AccessRestricted")
        throw std::logic_error("The rights kit has no message " + std::string(name));
    ctx.tell(
        {"Access to this window is restricted.|A supervisor can grant it.", "Access Restricted", MessageIcon::Stop});
}

} // namespace korva
