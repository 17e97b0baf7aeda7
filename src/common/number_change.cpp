/*
 * Runs a dialog that gives a document another number and keeps two documents from sharing one.
 * pressOk checks the right to write, rereads the header and looks for the number before it tries
 * to store; the database's unique key then settles the case where two users choose the same number
 * at once.
 */
#include "number_change.h"

#include "platform/ui/window_manager.h"

namespace korva {
namespace {

class NumberChangeDialog : public WindowManager {
public:
    NumberChangeDialog(Context& ctx, NumberChange change)
        : WindowManager(ctx, change.name, "Change TRNo"), change_(std::move(change)) {
        layout(group("Old", form(output(change_.number).prompt("TRNo").bold())),
               form(newNumberEntry_.prompt("Change with TRNo")),
               row(stretch(), okButton("OKBUTTON").onAccepted([this] { pressOk(); }), cancelButton("CANCELBUTTON")));
    }

private:
    void pressOk() {
        if (newNumber_.empty())
            return newNumberEntry_.select();
        if (!mayWrite(change_.header, Request::Change))
            return;
        if (!change_.header.Reread())
            return;

        bool taken = sql.exists("select from ? where TrNo = ?", change_.header.SqlTable(), newNumber_);
        // A number already found skips the attempt. One taken in the meantime makes renumber
        // return false, which sets taken and leads to the same message.
        const bool accepted = taken || attempt(ctx, [&] { taken = !renumber(); });
        if (taken) {
            tell({"Transaction No have been exists", "Warning!", MessageIcon::Stop});
            newNumberEntry_.select();
        } else if (accepted || change_.closesAfterRefusal) {
            close();
        }
    }

    /// False when another user took the number after it was found free.
    bool renumber() {
        try {
            db.atomically([this] { store(); });
            return true;
        } catch (const SqlError& error) {
            // The rollback undoes only the database, while store may already have put the new
            // number into the header buffer.
            change_.header.Revert();
            if (!error.duplicateKey())
                throw;
            return false;
        }
    }

    void store() {
        if (change_.renumber)
            change_.renumber(newNumber_);
        else
            change_.number = newNumber_;
        // The header is updated in either case, inside the same transaction as the caller's own
        // renumbering.
        change_.header.Update();
    }

    NumberChange change_;
    std::string newNumber_;
    Control& newNumberEntry_ = entry("LOC:NEWTRNO", newNumber_, "s15");
};

} // namespace

void runNumberChange(const std::function<NumberChange(Context&)>& describe) {
    runProcedure([&](Context& ctx) { NumberChangeDialog(ctx, describe(ctx)).Run(); });
}

} // namespace korva
