/*
 * Shows a printout page by page and lets the user print it, save it as a PDF or close the preview.
 * The constructor lays out the pages once, and the scroll area, the printer and the PDF then share
 * that one `Pages` object. Print and Save each open a dialog that returns at once; its signal
 * later does the work and passes the result to `finish`, which answers the chain on success or
 * shows the failure. While a dialog is visible, `takeKey` hands it the keys.
 */
#include "preview_screen.h"

#include "chain.h"
#include "icons.h"
#include "look.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

namespace korva::host {
namespace {

/// Asks before it replaces a file, but not in Qt's own way, which would hold up the windows of every other chain.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const QString& fileName)
        : QFileDialog(parent, "Save as PDF", QDir::home().filePath(fileName), "PDF documents (*.pdf)") {
        // Qt's own dialog is needed for `accept` below to be called, and its built-in overwrite
        // question is off because `accept` asks instead.
        setOptions(DontUseNativeDialog | DontConfirmOverwrite);
        setAcceptMode(AcceptSave);
        setDefaultSuffix("pdf");
    }

protected:
    // A name that is not yet a file is accepted straight away. Otherwise the question opens
    // without blocking, and this dialog stays open unless the answer is Yes.
    void accept() override {
        const QFileInfo file(selectedFiles().value(0));
        if (!file.isFile())
            return QFileDialog::accept();
        auto* question = new QMessageBox(QMessageBox::Question, windowTitle(),
                                         file.fileName() + " already exists.\nDo you want to replace it?",
                                         QMessageBox::Yes | QMessageBox::No, this);
        question->setTextFormat(Qt::PlainText);
        question->setDefaultButton(QMessageBox::No);
        connect(question, &QDialog::finished, this, [this](int button) {
            if (button == QMessageBox::Yes)
                QFileDialog::accept();
        });
        question->open();
    }
};

} // namespace

/// The pages one below the other, as wide as the window.
class PreviewScreen::Sheets : public QAbstractScrollArea {
public:
    explicit Sheets(const Pages& pages) : pages_(pages) {
        setFocusPolicy(Qt::NoFocus);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        verticalScrollBar()->setSingleStep(48);
    }

    // The size at zoom 1 with all sheets in view, though never below 560 by 320. `appear` cuts it
    // down to what a window may take.
    QSize sizeHint() const override {
        const QSize sheet = pages_.size().toSize().grownBy({kBorder, kBorder, kBorder, kBorder});
        return QSize(sheet.width() + verticalScrollBar()->sizeHint().width(), sheet.height() * pages_.count() + kGap)
            .expandedTo({560, 320});
    }

    void takeKey(const Key& key) {
        if (key.code == Qt::Key_Home || key.code == Qt::Key_End)
            verticalScrollBar()->setValue(key.code == Qt::Key_Home ? 0 : verticalScrollBar()->maximum());
        else
            key.sendTo(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Two A4 sheets at zoom 1 have a pitch of 1139, so a viewport 800 high scrolls to 2278 +
        // 16 - 800 = 1494. If everything fits, the result is negative and Qt raises the maximum to
        // 0.
        verticalScrollBar()->setRange(0, pitch() * pages_.count() + kBorder - viewport()->height());
        verticalScrollBar()->setPageStep(viewport()->height());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), colour::kFaintInk.lighter(135));
        painter.setRenderHint(QPainter::Antialiasing);
        const int scrolled = verticalScrollBar()->value();
        // Only sheets that touch the viewport are drawn. With a pitch of 1139, a height of 800 and
        // a scroll of 500, that is pages 0 and 1.
        const int last = std::min(pages_.count() - 1, (scrolled + viewport()->height()) / pitch());
        for (int page = scrolled / pitch(); page <= last; ++page) {
            // The shift and scale of the previous sheet would otherwise add up with those of this
            // one.
            painter.resetTransform();
            painter.translate(qRound((viewport()->width() - pages_.size().width() * zoom()) / 2),
                              kBorder + page * pitch() - scrolled);
            painter.scale(zoom(), zoom());
            painter.fillRect(QRectF({}, pages_.size()), Qt::white);
            pages_.draw(painter, page);
        }
    }

private:
    static constexpr int kBorder = 16;

    // Fits the sheet's width between the two borders, within limits: a sheet 800 wide in a
    // viewport of 432 gets (432 - 32) / 800 = 0.5.
    double zoom() const { return std::clamp((viewport()->width() - 2 * kBorder) / pages_.size().width(), 0.2, 1.5); }
    int pitch() const { return qRound(pages_.size().height() * zoom()) + kBorder; }

    const Pages& pages_;
};

PreviewScreen::PreviewScreen(Chain& chain, const Printout& printout)
    : Screen(chain), pages_(printout), sheets_(new Sheets(pages_)), failure_(new QLabel) {
    const QString title = QString::fromStdString(printout.title);
    setWindowTitle("Print Preview - " + title);
    // Named after the document, the copy of one slip does not overwrite that of the last.
    const QString name = printout.name.empty() ? title : QString::fromStdString(printout.name);
    // Characters that file systems reject become dashes: "Slip 12/7" is offered as "Slip
    // 12-7.pdf".
    fileName_ = QString(name).replace(QRegularExpression(R"([/\\:*?"<>|])"), "-") + ".pdf";
    failure_->setTextFormat(Qt::PlainText);
    // A long message must not widen the window, so the label asks for no width of its own.
    failure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setColour(*failure_, colour::kBad);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(pages_.count() == 1 ? "1 page" : QString("%1 pages").arg(pages_.count())));
    row->addWidget(failure_, 1);
    if (printout.printable && pages_.count() > 0) {
        addButton(*row, "&Print…", Icon::Printer, &PreviewScreen::print);
        addButton(*row, "&Save as PDF…", Icon::None, &PreviewScreen::save);
    }
    // Close is added in every case, so `buttons_` is never empty; the focus below and the
    // arithmetic in `takeKey` count on that.
    addButton(*row, "&Close", Icon::Exit, &PreviewScreen::dismiss);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kGap);
    layout->addWidget(sheets_, 1);
    layout->addLayout(row);
    buttons_.front()->setFocus();
}

// Left to Qt, the dialog would be deleted as a child in the base class, after `printer_` has
// already gone.
PreviewScreen::~PreviewScreen() {
    // The print dialog must not outlive its printer.
    delete dialog_;
}

void PreviewScreen::addButton(QBoxLayout& row, const QString& caption, Icon icon, void (PreviewScreen::*action)()) {
    auto* button = buttons_.emplace_back(new QPushButton(iconOf(icon), caption));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(lineHeight(fontMetrics()) + 4);
    connect(button, &QPushButton::clicked, this, [=, this] { inTurn([=, this] { (this->*action)(); }); });
    row.addWidget(button);
}

void PreviewScreen::takeKey(const Key& key) {
    if (dialog_ && dialog_->isVisible())
        return key.sendTo(dialog_->focusWidget() != nullptr ? dialog_->focusWidget() : dialog_.data());

    const auto count = std::ssize(buttons_);
    // If no button has the focus, `find` returns the end, and the remainder turns that into the
    // first button.
    const auto focused = (std::ranges::find(buttons_, focusWidget()) - buttons_.begin()) % count;
    if (key.code == Qt::Key_Escape)
        return dismiss();
    if (key.enter() || key.code == Qt::Key_Space)
        return buttons_[focused]->click();
    // Shift steps back by adding one less than the count: from button 0 of 3, (0 + 2) % 3 is 2.
    if (key.code == Qt::Key_Tab || key.code == Qt::Key_Backtab)
        return buttons_[(focused + (key.shift() ? count - 1 : 1)) % count]->setFocus();
    // Qt takes each shortcut from the ampersand in the caption, so a changed caption changes its
    // key here too.
    for (QPushButton* button : buttons_)
        if (key.alt() && button->shortcut() == QKeySequence(Qt::ALT | static_cast<Qt::Key>(key.code)))
            return button->click();
    sheets_->takeKey(key);
}

void PreviewScreen::dismiss() {
    chain().answer(false);
}

void PreviewScreen::print() {
    // The old dialog points to the old printer, so it has to go before `printer_` is replaced.
    delete dialog_;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(fileName_);
    // The pages already contain their margins, so the printer must offer the whole sheet.
    printer_->setFullPage(true);
    printer_->setPageLayout(pages_.paper());
    auto* dialog = new QPrintDialog(printer_.get(), this);
    dialog->setMinMax(1, pages_.count());
    connect(dialog, &QDialog::accepted, this, [this] {
        // Without a chosen range both numbers are 0: for five pages that becomes 1 to 5, passed on
        // as 0 to 4. The clamp needs at least one page, which holds because the Print button is
        // missing without one.
        const int first = std::clamp(printer_->fromPage(), 1, pages_.count());
        const int last = printer_->toPage() > 0 ? std::min(printer_->toPage(), pages_.count()) : pages_.count();
        finish(pages_.printOn(*printer_, first - 1, last - 1), "The printer did not take the document.");
    });
    openDialog(dialog);
}

void PreviewScreen::save() {
    delete dialog_;
    auto* dialog = new SaveDialog(this, fileName_);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { finish(pages_.saveAsPdf(path), "Cannot write " + path); });
    openDialog(dialog);
}

void PreviewScreen::openDialog(QDialog* dialog) {
    dialog_ = dialog;
    // Blocks this window alone, so other chains can go on working.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

// After a failure the preview stays open, so the user can try again or close it.
void PreviewScreen::finish(bool done, const QString& failure) {
    if (done)
        chain().answer(true);
    else
        failure_->setText(failure);
}

} // namespace korva::host
