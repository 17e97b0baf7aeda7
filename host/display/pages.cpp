#include "pages.h"

#include "barcode.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>

namespace korva::host {
namespace {

constexpr double kUnitsPerInch = 96;
constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;
constexpr double kFooterHeight = 6 * kUnitsPerMm;

QPageLayout paperOf(const Printout& printout) {
    const QSizeF size(printout.pageWidthMm, printout.pageHeightMm);
    // Printers know A4 turned on its side, but not a sheet of 297 by 210.
    const QPageSize turned(size.transposed(), QPageSize::Millimeter);
    if (size.width() > size.height() && turned.id() != QPageSize::Custom)
        return {turned, QPageLayout::Landscape, {}};
    return {QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait, {}};
}

/// Where the HTML has <img src="code128:TEXT">, draws that barcode, as wide as a scanner reads it best or as the page
/// allows. The text is taken as it stands in the HTML, since a web address would change some of its characters.
void drawBarcodes(QTextDocument& section, double widest) {
    static const QString scheme = "code128:";
    // Seven millimetres: tall enough to scan at a slant, short enough to leave the label all its lines.
    constexpr double kHeight = 26;
    for (QTextBlock block = section.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
            if (name.startsWith(scheme))
                section.addResource(QTextDocument::ImageResource, QUrl(name),
                                    code128(name.mid(scheme.size()), kHeight, widest));
        }
    }
}

QFont printFont() {
    QFont font("Liberation Sans", 9);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

Pages::Pages(const Printout& printout)
    : title_(QString::fromStdString(printout.title)), paper_(paperOf(printout)),
      size_(QSizeF(printout.pageWidthMm, printout.pageHeightMm) * kUnitsPerMm), numbered_(printout.pageNumbers) {
    const double margin = printout.marginMm * kUnitsPerMm;
    body_ = QRectF({}, size_).adjusted(margin, margin, -margin, -margin - (numbered_ ? kFooterHeight : 0));
    yardstick_.setDotsPerMeterX(qRound(kUnitsPerMm * 1000));
    yardstick_.setDotsPerMeterY(qRound(kUnitsPerMm * 1000));

    for (const std::string& html : printout.sections) {
        QTextDocument& section = *sections_.emplace_back(std::make_unique<QTextDocument>());
        section.documentLayout()->setPaintDevice(&yardstick_);
        section.setUseDesignMetrics(true);
        section.setDefaultFont(printFont());
        section.setDocumentMargin(0);
        section.setHtml(QString::fromStdString(html));
        drawBarcodes(section, body_.width());
        section.setPageSize(body_.size());
        for (int number = 0; number < section.pageCount(); ++number)
            pages_.push_back({&section, number});
    }
}

void Pages::draw(QPainter& painter, int page) const {
    const auto& [section, number] = pages_.at(page);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF({0, number * body_.height()}, body_.size());
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.save();
    painter.translate(body_.topLeft() - context.clip.topLeft());
    painter.setClipRect(context.clip.adjusted(-1, 0, 1, 0), Qt::IntersectClip);
    section->documentLayout()->draw(&painter, context);
    painter.restore();

    if (!numbered_)
        return;
    QFont font = printFont();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::darkGray);
    const QRectF footer(body_.bottomLeft(), QSizeF(body_.width(), kFooterHeight));
    // A loose sheet must still say which document it belongs to.
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, section->metaInformation(QTextDocument::DocumentTitle));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QString("Page %1 of %2").arg(page + 1).arg(count()));
}

bool Pages::printOn(QPagedPaintDevice& device, int first, int last) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Smaller paper than the report was made for gets all of it, reduced.
    const double scale = std::min(
        {device.logicalDpiX() / kUnitsPerInch, device.width() / size_.width(), device.height() / size_.height()});
    painter.scale(scale, scale);
    // Bars that a printer or a PDF smears cannot be scanned.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage())
            return false;
        draw(painter, page);
    }
    return painter.end();
}

bool Pages::saveAsPdf(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setTitle(title_);
    writer.setCreator("KORVA");
    writer.setPageLayout(paper_);
    return printOn(writer, 0, count() - 1) && file.commit();
}

} // namespace korva::host
