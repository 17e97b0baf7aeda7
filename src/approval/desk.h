#pragma once

#include "common/rights_mask.h"
#include "platform/ui/zubsql1.h"

namespace korva {

/// What all desks of a workbench share.
struct Bench {
    Window& window;
    const RightsMask& rights;
    Locator& locator;
    /// Whether the current period lets anybody approve.
    bool periodOpen = false;

    void readPeriod();
};

/// Where an approver works through the pending documents of one table: their list, a panel and the lines of the
/// highlighted one, and the two buttons. Only the desk in sight holds rows, so the others cost nothing and leave the
/// buffers of the tables that they all join (items, types, projects) to it.
class Desk : public Control, protected Buffers {
public:
    struct Names {
        const char* kind;   ///< The approval kind code.
        const char* suffix; ///< Ends the names of the buttons and of their rights.
        const char* approveAll;
        const char* list;
        const char* lines;
    };

    /// Brings the desk into sight with the documents that wait now.
    void enter();
    void leave();

protected:
    Desk(Bench& bench, Names names, FileManager& header, FileManager& approvals);

    /// The three columns of a list of pending documents.
    struct Heading {
        Date& date;
        std::string& number;
        std::string& reference;
        const char* numberTitle = "Transaction No";
    };
    template <class Header>
    static Heading headingOf(Header& header) {
        return {header.TrDate, header.TrNo, header.TrManualRef};
    }

    /// `documents` is a query on the header. The desk narrows it to those that the login may approve now.
    void listDocuments(Query documents, const Heading& heading, const std::vector<Binding>& carried);
    ZUBSQL1& listLines(FileManager& lines, std::vector<ListColumn> columns);
    /// The panel goes beside the list, and whatever else there is under both.
    template <class... Below>
    void arrange(Control& panel, Below&... below) {
        contain({&window_.row(listWithButtons(), panel.readOnly()), &below...});
    }

    /// For what has no place on the panel while no document waits.
    const Condition anyDocument = [this] { return list_.HasRows(); };
    /// Whether the login has a row of such a document waiting that also meets this condition.
    bool anyWaiting(const Sql& condition) const;

    // Pieces of a panel.

    /// A field with the prompt in front of it.
    Control& field(std::string prompt, Binding value, const char* picture = nullptr);
    Control& moment(std::string prompt, Date& date, Time& time);
    Control& quantity(std::string prompt, Decimal& amount, std::string& unit);
    /// A code with what it stands for.
    Control& described(std::string prompt, Binding code, std::string name, Binding description);
    Control& typeName(std::string prompt, std::string name);
    /// Shown only for a type whose documents carry a project.
    Control& project(Binding code, std::string name);
    Control& notePage(std::string title, std::string& note);

    // How a desk differs.

    /// Further conditions on the documents and on their lines.
    virtual Sql whichDocuments() const { return {}; }
    virtual Sql whichLines() const { return {}; }
    /// Reads what the panel shows beyond the highlighted row.
    virtual void readHighlighted() {}
    /// False keeps Approve disabled for the highlighted document.
    virtual bool approvable() const { return true; }
    /// Whether documents wait that the list leaves out. They keep the panel from being blanked; they are counted when
    /// the desk is entered and after each approval.
    virtual bool waitingUnlisted() const { return false; }
    /// What Approve All takes after the arguments that it has for every kind.
    virtual std::vector<Value> kindMarks() const { return {}; }

    /// Marks the login's own row. Whatever a desk adds succeeds or fails together with the mark.
    virtual void mark();
    /// Runs when the mark is stored, and may talk to the user.
    virtual void afterApproval() {}
    /// Tells the user why the database would not take the mark.
    virtual Message explain(const SqlError& error) const;

    Context& ctx;
    ScratchCursor& sql;
    const HostGlobals& GLO;

private:
    /// All but inspection sheets, which have only a number, belong to a site and an entity.
    bool keptBySite() const { return header_.Info().key.size() > 1; }
    /// The two columns by which the approval routines know a document.
    Sql keyArguments() const;
    /// Ties the approval row to its document and to the login.
    Sql ownRow() const;
    Sql waitingForLogin() const;
    /// The condition that picks the highlighted document's rows in a table that hangs on it.
    Sql keyIn(const FileManager& table) const;

    /// The documents that Approve All left, by the reason it gave.
    struct Left {
        struct Reason {
            std::string refusal;
            int count = 0;
            std::vector<std::string> numbers;
        };
        static constexpr size_t kNumbersShown = 5;
        int count = 0;
        std::vector<Reason> reasons;

        void add(const std::string& number, const std::string& refusal);
        Message told() const;
    };
    /// The most documents that Approve All lists for one transaction, which ends before it would last 40 ms: about as
    /// many as the quickest kinds approve in that time, so that a stretch seldom lists what it leaves to the next.
    static constexpr int kStretch = 20;

    Control& listWithButtons();
    void takeHighlight();
    void approve();
    void approveAll();
    void approveInStretches(const Sql& arguments, Left& left);
    void countUnlisted();

    Bench& bench_;
    Names names_;
    FileManager& header_;
    FileManager& approvals_;
    ZUBSQL1& list_;
    ZUBSQL1* lines_ = nullptr;
    bool unlisted_ = false;
};

/// The marks that tell the four inventory kinds apart, which share a desk.
struct InventoryKind {
    int transCode;
    int ret;
};

/// It lists whichever kind `kind` holds when it is entered.
Desk& makeInventoryDesk(Bench& bench, const InventoryKind& kind);
Desk& makeRequestDesk(Bench& bench);
Desk& makeOrderDesk(Bench& bench);
Desk& makeHoursDesk(Bench& bench);
Desk& makeMachineUsageDesk(Bench& bench);
Desk& makeSheetDesk(Bench& bench);

} // namespace korva
