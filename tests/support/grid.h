#pragma once

#include "scripted_user.h"

#include <functional>
#include <string>
#include <vector>

namespace korva::test {

/// One control of a form, as a column of its grid.
struct GridColumn {
    std::string title;
    std::string control;
};

/// A state of a form as a user brings it about, and what each control offers in it. A cell is one letter:
///
///     E  shown and open: it takes typing or a press
///     R  shown, read-only
///     D  shown, disabled
///     -  shown, closed one way or the other (read-only or disabled)
///     H  hidden
///     .  not looked at
///
/// Blanks between the letters are for the eye.
struct GridRow {
    std::string state;
    std::string login;
    std::string cells;
    /// Opens the form in this state with this user, arranging the plant first as it needs.
    std::function<void(ScriptedUser&)> reach;
    /// A message that must be waiting once the state is reached. It is answered before the controls are read.
    std::string says = {};
    /// Puts back what `reach` changed for the states that follow.
    std::function<void()> after = {};
};

/// Brings about every state, each with a user of its own, and reads every control in it. Gives each cell that
/// differs from the table on a line of its own, and each state that could not be reached; nothing when all agree.
std::string gridDifferences(const std::string& conninfo, const std::vector<GridColumn>& columns,
                            const std::vector<GridRow>& rows);

/// Takes a right of a key from a login. Gives what hands it back.
std::function<void()> withdrawRight(Connection& db, const std::string& login, const std::string& key,
                                    const std::string& right);
/// Gives a login a right of a key. Gives what takes it away again.
std::function<void()> grantRight(Connection& db, const std::string& login, const std::string& key,
                                 const std::string& right);

} // namespace korva::test
