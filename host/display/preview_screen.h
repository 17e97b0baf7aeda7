/*
 * Declares the preview screen, which owns the laid-out pages, the printer and whichever dialog is
 * open.
 */
#pragma once

#include "pages.h"
#include "screen.h"

#include <QPointer>

class QBoxLayout;
class QDialog;
class QLabel;
class QPrinter;
class QPushButton;

namespace korva::host {

class PreviewScreen : public Screen {
public:
    PreviewScreen(Chain& chain, const Printout& printout);
    ~PreviewScreen() override;

    void takeKey(const Key& key) override;
    void dismiss() override;

private:
    class Sheets;

    void addButton(QBoxLayout& row, const QString& caption, Icon icon, void (PreviewScreen::*action)());
    void print();
    void save();
    void openDialog(QDialog* dialog);
    void finish(bool done, const QString& failure);

    // Must stay ahead of `sheets_`, which is built with a reference to it.
    Pages pages_;
    QString fileName_;
    Sheets* sheets_;
    QLabel* failure_;
    std::vector<QPushButton*> buttons_;
    std::unique_ptr<QPrinter> printer_;
    // Becomes null by itself when the dialog is deleted, so it can be tested and deleted at any
    // time.
    QPointer<QDialog> dialog_;
};

} // namespace korva::host
