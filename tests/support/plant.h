#pragma once

#include "scripted_user.h"

#include <gmock/gmock.h>
#include <list>

namespace korva {

inline void PrintTo(const Decimal& number, std::ostream* out) {
    *out << number.text();
}
inline void PrintTo(const Date& date, std::ostream* out) {
    *out << date.iso();
}

} // namespace korva

namespace korva::test {

/// A private copy of the demo plant on the server that scripts/test names in KORVA_TEST_SERVER.
/// Roles belong to the whole server, so a test that makes or alters one gives it a name of its own.
class PlantCopy {
public:
    PlantCopy();
    ~PlantCopy();
    PlantCopy(const PlantCopy&) = delete;
    PlantCopy& operator=(const PlantCopy&) = delete;

    /// Without a user.
    std::string conninfo() const;

private:
    std::string name_;
};

/// A test on its own copy of the demo plant. Whatever it does, the books must add up when it ends.
class Plant : public testing::Test {
protected:
    /// Gives `db` the shorthand in which the demo documents are entered: pg_temp.Document, pg_temp.Line and so on.
    Plant();
    void TearDown() override;

    /// A new thread and connection for this login.
    ScriptedUser& signIn(const std::string& login) { return users_.emplace_back(plant.conninfo(), login); }

    /// Sets a configuration switch.
    void configure(const std::string& name, const std::string& value);
    /// Sets a login's rights to a key: bit k-1 is the k-th right.
    void grant(const std::string& login, const std::string& key, std::uint32_t mask);
    /// The plant's group role, of which its logins are members, to grant and revoke in its name.
    Sql loginGroup() { return Sql::identifier(sql.text("select Name from DBA.LoginGroup")); }

    PlantCopy plant;
    /// Connected as the owner, to arrange things and to look at the tables.
    Connection db{plant.conninfo(), "korva"};
    ScratchCursor sql{db};

private:
    std::list<ScriptedUser> users_;
};

inline Decimal operator""_d(const char* digits) {
    return Decimal::parse(digits).value();
}

} // namespace korva::test
