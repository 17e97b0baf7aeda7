#pragma once

#include "display/window_thread.h"
#include "menu.h"
#include "platform/sql/connection.h"
#include "sign_in.h"

#include <QMainWindow>

#include <list>
#include <map>

namespace korva::host {

/// The menu. Each choice runs on a thread and a connection of its own.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(SignedIn user);

protected:
    void closeEvent(QCloseEvent* event) override;
    /// The rights may have been changed in another window, or by a supervisor elsewhere.
    void changeEvent(QEvent* event) override;

private:
    /// A way into an entry, which the login's rights enable or disable.
    struct Door {
        const MenuEntry* entry;
        QWidget* widget;
        QAction* action;
    };
    QWidget* makeBanner() const;
    QWidget* makeTiles();
    void fillMenuBar();
    void fillStatusBar();

    void start(
        std::function<void(Display&)> work, std::function<void()> ended = [] {});
    void open(const MenuEntry& entry);
    /// Reads the login's rights to the entries and enables what they open. False when the database cannot be asked.
    bool readRights();
    bool mayOpen(const MenuEntry& entry) const;
    /// Ctrl+F8: a supervisor edits every login's rights to the entry at hand.
    void editRights();
    void askToQuit();
    void quit();

    const SignedIn user_;
    const std::vector<Menu> menus_ = menus();
    std::vector<Door> doors_;
    /// The login's masks by key, as last read.
    std::map<std::string, std::uint32_t> masks_;
    Connection rights_;
    std::list<std::optional<WindowThread>> threads_;
    bool asking_ = false;
    bool quitting_ = false;
};

} // namespace korva::host
