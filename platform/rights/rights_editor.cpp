/*
 * Shows the rights to one key as checks and stores the changed masks of all logins in one
 * transaction. Choosing a login runs showLogin, which spreads its mask over granted_; accepting a
 * check runs noteChecks, which packs granted_ into changed_ for store to write. ds_SetAccess is
 * the way in and admits only supervisors.
 */
#include "rights.h"

#include "platform/ui/file_drop.h"
#include "platform/ui/window_manager.h"

#include <array>

namespace korva {
namespace {

/// One check for each right of a key, for one login at a time. OK stores the masks of all logins that were changed.
class RightsEditor : public WindowManager {
public:
    RightsEditor(Context& ctx, const std::string& key, std::string_view list, std::string_view window)
        : WindowManager(ctx, "SetAccess", "Access Rights - " + key), key_(key) {
        const std::vector<std::string> names = split(list, "|");
        std::vector<Control*> checks;
        // An empty name shows no check but keeps its bit: "Insert||Delete" gives checks for bits 0
        // and 2. A name beyond the 32nd makes at throw.
        for (size_t slot = 0; slot < names.size(); ++slot)
            if (!names[slot].empty())
                checks.push_back(
                    &check(upper(names[slot]), granted_.at(slot), names[slot]).onAccepted([this] { noteChecks(); }));
        // Rounds up, so of five checks three stand on the left.
        const auto middle = checks.begin() + static_cast<long>(checks.size() + 1) / 2;

        auto& login = make<FileDropClass>("LOGIN", login_, [] {
            return Sql("select LoginID, LoginID || ' - ' || Name from DBA.QZUsers order by LoginID");
        });
        layout(form(login.prompt("Lo&gin:").onAccepted([this] { showLogin(); })),
               group("Rights in " + std::string(window),
                     row(column(container(Kind::Column, {checks.begin(), middle}), stretch()),
                         column(container(Kind::Column, {middle, checks.end()}), stretch()))),
               row(stretch(), okButton().onAccepted([this] { store(); }), cancelButton()));
    }

private:
    bool Init() override {
        showLogin();
        return true;
    }

    void showLogin() {
        std::uint32_t mask =
            sql.integer("select Mask from ? where LoginID = ? and AccessKey = ?", rightsTable(), login_, key_);
        // Changes not yet stored win over the table, so the supervisor can go to another login and
        // back without losing them.
        if (changed_.contains(login_))
            mask = changed_[login_];
        // Mask 5 sets slots 0 and 2 and clears the rest.
        for (size_t slot = 0; slot < granted_.size(); ++slot)
            granted_[slot] = static_cast<int>(mask >> slot & 1);
    }

    void noteChecks() {
        // The mask is rebuilt from all 32 slots. Rights without a check survive because showLogin
        // loaded them into granted_ too.
        std::uint32_t& mask = changed_[login_] = 0;
        for (size_t slot = 0; slot < granted_.size(); ++slot)
            mask |= static_cast<std::uint32_t>(granted_[slot]) << slot;
    }

    void store() {
        // The work may be run again after a deadlock; it only reads changed_, so a repeat writes
        // the same masks.
        db.atomically([this] {
            for (const auto& [login, mask] : changed_)
                db.run("insert into ? (LoginID, AccessKey, Mask) values (?, ?, ?) "
                       "on conflict (LoginID, AccessKey) do update set Mask = excluded.Mask",
                       rightsTable(), login, key_, static_cast<int>(mask));
        });
        complete();
    }

    std::string key_;
    std::string login_ = GLO.CurrentLogin;
    std::array<int, 32> granted_{};
    std::map<std::string, std::uint32_t> changed_;
};

} // namespace

void ds_SetAccess(Context& ctx, const std::string& key, std::string_view list, std::string_view window) {
    // Read afresh, so that a level changed since the last load decides.
    ds_Refresh(ctx);
    if (!isSupervisor(ctx))
        return ctx.tell(warning("Only a supervisor can change access rights."));
    RightsEditor(ctx, key, list, window).Run();
    // The supervisor may have changed their own rights, which the copy in memory would not show.
    ds_Refresh(ctx);
}

} // namespace korva
