#pragma once

#include "display/window_thread.h"
#include "menu.h"
#include "sign_in.h"

#include <QMainWindow>

#include <list>

namespace korva::host {

/// The menu. Each choice runs on a thread and a connection of its own.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(SignedIn user);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeBanner() const;
    QWidget* makeTiles();
    void fillMenuBar();
    void fillStatusBar();

    void start(
        std::function<void(Display&)> work, std::function<void()> ended = [] {});
    void open(const MenuEntry& entry);
    void askToQuit();
    void quit();

    const SignedIn user_;
    std::list<std::optional<WindowThread>> threads_;
    bool asking_ = false;
    bool quitting_ = false;
};

} // namespace korva::host
