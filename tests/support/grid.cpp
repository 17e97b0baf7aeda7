/*
 * Brings a form into the state of each row and reports where its controls differ from the row's
 * letters. gridDifferences signs in a user per row, and compare runs the row's steps, deals with
 * messages and turns each control into a letter. Differences and failures are gathered as text, so
 * one bad row does not keep the later ones from running. The functions at the end switch a single
 * right of a login and give back a function that switches it the other way.
 */
#include "grid.h"

#include <algorithm>
#include <fmt/core.h>

namespace korva::test {
namespace {

// The first match wins: a control that is both hidden and disabled is H, and one that is both
// disabled and read-only is D.
char offered(const ScriptedUser& user, const std::string& control) {
    const ControlView& view = user.control(control);
    if (!view.shown)
        return 'H';
    if (!view.enabled)
        return 'D';
    return view.readOnly ? 'R' : 'E';
}

bool agrees(char expected, char seen) {
    // A dash accepts R or D but neither E nor H. A dot accepts whatever was seen, even the '?' of
    // a control that could not be read.
    return expected == '.' || expected == seen || (expected == '-' && (seen == 'R' || seen == 'D'));
}

/// Answers whatever message is still waiting, so that the user can hang up. Gives its text.
std::string dismiss(ScriptedUser& user) {
    const ScriptedUser::Waiting waiting = user.waiting();
    // The empty text is found in any message, so this cannot fail on the wording.
    if (waiting == ScriptedUser::Waiting::Message)
        return user.expect("").text;
    // A question is answered with no.
    if (waiting == ScriptedUser::Waiting::Question)
        return user.answer("", false).text;
    return {};
}

void compare(ScriptedUser& user, const std::vector<GridColumn>& columns, const GridRow& row, std::string& out) {
    std::string cells = row.cells;
    std::erase(cells, ' ');
    // Checked before the state is reached, as the loop below takes the letter and the control by
    // the same index.
    if (cells.size() != columns.size()) {
        out += fmt::format("{}: {} cells for {} columns\n", row.state, cells.size(), columns.size());
        return;
    }
    row.reach(user);
    if (!row.says.empty()) {
        if (user.waiting() != ScriptedUser::Waiting::Message || user.message().text.find(row.says) == std::string::npos)
            out += fmt::format("{}: \"{}\" was not said\n", row.state, row.says);
        dismiss(user);
    }
    // The message the row names has been answered by now, so one found here is a surprise. A row
    // that names none reports its first message here.
    if (const std::string unexpected = dismiss(user); !unexpected.empty())
        out += fmt::format("{}: said \"{}\"\n", row.state, unexpected);
    for (size_t column = 0; column < columns.size(); ++column) {
        // Stays '?' when the window has no such control or no window is open, which is then
        // reported like another wrong letter.
        char seen = '?';
        try {
            seen = offered(user, columns[column].control);
        } catch (const std::exception&) {
        }
        if (!agrees(cells[column], seen))
            out += fmt::format("{}: {} is {}, not {}\n", row.state, columns[column].title, seen, cells[column]);
    }
}

} // namespace

std::string gridDifferences(const std::string& conninfo, const std::vector<GridColumn>& columns,
                            const std::vector<GridRow>& rows) {
    std::string out;
    for (const GridRow& row : rows) {
        {
            ScriptedUser user(conninfo, row.login);
            try {
                compare(user, columns, row, out);
            } catch (const std::exception& failure) {
                out += fmt::format("{}: not reached: {}\n", row.state, failure.what());
            }
            // After a failure a message may still be waiting, and the user's destructor would
            // report it as a test failure of its own.
            try {
                dismiss(user);
            } catch (const std::exception&) {
            }
        }
        // The user has hung up, so that a form holding the document or its order no longer stands in the way.
        if (row.after)
            row.after();
    }
    return out;
}

namespace {

std::function<void()> setRight(Connection& db, const std::string& login, const std::string& key,
                               const std::string& right, bool held) {
    // Login, key and right are copied because the function outlives this call. The connection is
    // held by reference and must still be there when the right is switched back.
    const auto hold = [&db, login, key, right](bool held) {
        // A right at Position 3 has the bit 1 << 2 = 4: taking it turns a Mask of 7 into 3, and
        // giving it turns 3 into 7. The other bits stay as they are. A login without a SEC row for
        // the key is left without one.
        db.run("update SEC s set Mask = case when ? then s.Mask | b.Bit else s.Mask & ~b.Bit end "
               "from (select 1 << (Position - 1) Bit from AccessRight where AccessKey = ? and Name = ?) b "
               "where s.LoginID = ? and s.AccessKey = ?",
               held, key, right, login, key);
    };
    hold(held);
    // The undo sets the opposite of held and does not remember the earlier Mask, so changes made
    // to other bits in between survive it.
    return [hold, held] { hold(!held); };
}

} // namespace

std::function<void()> withdrawRight(Connection& db, const std::string& login, const std::string& key,
                                    const std::string& right) {
    return setRight(db, login, key, right, false);
}

std::function<void()> grantRight(Connection& db, const std::string& login, const std::string& key,
                                 const std::string& right) {
    return setRight(db, login, key, right, true);
}

} // namespace korva::test
