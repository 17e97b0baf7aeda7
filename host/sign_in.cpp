/*
 * Runs the sign-in window and returns the user together with the globals that later connections
 * and windows start from. connect tries the login, checks the schema version, loads the globals
 * and fills the drops; finish then reads the choices into result, so it needs a connect that
 * succeeded. A login given from outside goes through the same two steps in Init before the window
 * asks anything. When the user gives up, result stays empty.
 */
#include "sign_in.h"

#include "platform/ui/window_manager.h"
#include "platform/values/text.h"
#include "records.h"

#include <fmt/core.h>

namespace korva::host {
namespace {

// Returns 0 when the function is missing, which wrongVersion words as a database without KORVA.
// The name is compared in lower case because PostgreSQL folds unquoted names. The select needs no
// columns, as only the presence of a row counts.
int schemaVersionOf(Connection& db) {
    // Asked of the catalogue first: another application's database has no such function.
    if (db.run("select from pg_proc where pronamespace = to_regnamespace('DBA') and proname = 'schemaversion'").empty())
        return 0;
    return db.run("select DBA.SchemaVersion()").first().integer();
}

Message wrongVersion(int version) {
    return {version == 0 ? "This database does not hold KORVA.|It is installed with scripts/db install."
                         : fmt::format("This database is of version {}, but this program needs version {}.|"
                                       "Please ask your administrator for the program that belongs to it.",
                                       version, kSchemaVersion),
            "Wrong Database", MessageIcon::Stop};
}

class SignIn : public WindowManager {
public:
    SignIn(Context& ctx, std::string conninfo, std::string login)
        : WindowManager(ctx, "SignIn", "Sign in to KORVA"), conninfo_(std::move(conninfo)), login_(std::move(login)) {
        loginEntry_.prompt("&Login:").width(kWidth).onAccepted([this] {
            // The password belonged to the login entered before. Without it, connect finds out
            // whether the new login needs one and shows the field again if so.
            password_.clear();
            passwordEntry_.hide();
            connect();
        });
        // Its room is kept while it is hidden, so that the window does not grow when a login needs a password.
        passwordEntry_.prompt("&Password:").width(kWidth).secret().hide().keepRoom().onAccepted([this] { connect(); });
        for (Control* drop : {&site_.prompt("&Site:"), &entity_.prompt("&Entity:"), &period_.prompt("Pe&riod:")})
            drop->width(kWidth).enabledWhen([this] { return connected_; });
        // Once connected, OK must not connect again: that would load the globals anew and
        // overwrite the site, entity and period just chosen.
        Control& ok = okButton("OK", "Sign In").onAccepted([this] {
            if (connected_ || connect())
                finish();
        });
        layout(label("Shop-floor transactions").bold(), form(loginEntry_, passwordEntry_, site_, entity_, period_),
               stretch(), row(stretch(), ok, cancelButton()));
    }

    std::optional<SignedIn> result;

private:
    static constexpr int kWidth = 32;

    // True leaves it to the window to ask: no login was given, or it could not connect. A login
    // that connects but has no site, entity or period gets no result from finish, and then the
    // window is needed too.
    bool Init() override {
        if (login_.empty() || !connect())
            return true;
        finish();
        return !result;
    }

    /// Tries the login and the password, and offers what that login may choose from. False when it has said why not.
    bool connect() {
        connected_ = false;
        login_ = upper(trimmed(login_));
        Control* culprit = &loginEntry_;
        try {
            // An empty login is not sent to the server. It counts as a failure without a message,
            // and the login entry is selected again.
            connected_ = !login_.empty() && readLogin();
        } catch (const ConnectionError& error) {
            const bool wrongPassword =
                std::string_view(error.what()).find("password authentication failed") != std::string_view::npos;
            if (wrongPassword)
                tell({"The login or the password is wrong.", "Wrong Password", MessageIcon::Stop});
            else if (!error.needsPassword)
                tell({fmt::format("Cannot connect to the database.||{}", error.what()), "No Connection",
                      MessageIcon::Stop});
            // A server that merely asks for a password is no error to the user, so no message was
            // shown for it above. In both cases the password is what to type next; after other
            // failures it is the login.
            if (wrongPassword || error.needsPassword)
                culprit = &passwordEntry_.show();
        } catch (const SqlError& error) {
            tell({error.what(), "Sign In", MessageIcon::Stop});
        }
        // A sign-in that failed forgets the password. Kept, it would sign in at the next Enter on the login, and the
        // password typed again would land in the menu.
        if (!connected_) {
            password_.clear();
            culprit->select();
        }
        return connected_;
    }

    bool readLogin() {
        // Lives only as long as this method. Later connections are made anew from the DSN, UID and
        // PWD stored below, which loadHostGlobals does not fill in.
        Connection server(conninfo_, login_, password_);
        if (const int version = schemaVersionOf(server); version != kSchemaVersion) {
            tell(wrongVersion(version));
            return false;
        }
        GLO = loadHostGlobals(server, login_);
        GLO.DSN = conninfo_;
        GLO.UID = login_;
        GLO.PWD = password_;
        name_ = server.run("select Name from QZUsers where LoginID = ?", login_).first().text();
        offer(site_, server.run("select SiteID, SiteID || ' - ' || Description from QZSite "
                                "where SiteID between ? and ? order by 1",
                                GLO.SiteID1, GLO.SiteID2));
        offer(entity_, server.run("select EntityID, EntityID || ' - ' || Description from QZENTITY "
                                  "where EntityID between ? and ? order by 1",
                                  GLO.Entity1, GLO.Entity2));
        offer(period_, server.run("select PeriodID, Description || case when Status <> 0 then ' (closed)' else '' end "
                                  "from QZPeriod where PeriodID between ? and ? order by 1",
                                  GLO.Period1, GLO.Period2));
        return true;
    }

    // Column 0 holds the key and column 1 the words shown. If the bound value is not among the
    // options, the first row is taken: with periods 1 to 6 on offer and 7 as the current one, the
    // choice becomes 1. Without rows there is no choice, which finish refuses.
    static void offer(Control& drop, const Rows& rows) {
        std::vector<Control::Option> options;
        for (int row = 0; row < rows.size(); ++row)
            options.push_back({rows.at(row, 1).text(), rows.at(row, 0)});
        if (drop.options(std::move(options)).choice() < 0 && !rows.empty())
            drop.binding().set(rows.first());
    }

    void finish() {
        if (site_.choice() < 0 || entity_.choice() < 0 || period_.choice() < 0)
            return tell(warning("This login has no site, entity or period to work in."));
        result = {GLO, name_, site_.chosenLabel(), entity_.chosenLabel(), period_.chosenLabel()};
        complete();
    }

    const std::string conninfo_;
    std::string login_;
    std::string password_;
    std::string name_;
    bool connected_ = false;

    // The controls stand after the strings they are given, because members are constructed in the
    // order of their declaration.
    Control& loginEntry_ = entry("LOGIN", login_, "s12");
    Control& passwordEntry_ = entry("PASSWORD", password_);
    Control& site_ = drop("SITE", GLO.CurrentSiteID, {});
    Control& entity_ = drop("ENTITY", GLO.CurrentEntityID, {});
    Control& period_ = drop("PERIOD", GLO.CurrentPeriod, {});
};

} // namespace

std::optional<SignedIn> signIn(Display& display, const std::string& conninfo, const std::string& login) {
    // The context needs a connection before anyone has signed in. This one is never opened here;
    // readLogin makes its own.
    Connection none;
    const auto ctx = std::make_unique<Context>(none, HostGlobals(), display);
    SignIn window(*ctx, conninfo, login);
    window.Run();
    return window.result;
}

} // namespace korva::host
