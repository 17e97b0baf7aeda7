#pragma once

#include "platform/thread/display.h"

#include <QImage>
#include <QPageLayout>
#include <QTextDocument>

class QPagedPaintDevice;

namespace korva::host {

/// A printout broken into pages. It is laid out once, so the preview, the printer and the PDF break in the same places.
class Pages {
public:
    explicit Pages(const Printout& printout);

    int count() const { return static_cast<int>(pages_.size()); }
    const QPageLayout& paper() const { return paper_; }
    /// Of a sheet, in the units that `draw` uses: 96 to the inch.
    QSizeF size() const { return size_; }

    void draw(QPainter& painter, int page) const;
    /// Pages `first` to `last`, counted from 0. False when the device would not take them.
    bool printOn(QPagedPaintDevice& device, int first, int last) const;
    bool saveAsPdf(const QString& path) const;

private:
    struct Page {
        QTextDocument* section;
        int number; ///< Within the section.
    };

    QString title_;
    QPageLayout paper_;
    QSizeF size_;
    QRectF body_;
    bool numbered_;
    /// Text is measured against this, not against the screen that happens to be there.
    QImage yardstick_{1, 1, QImage::Format_RGB32};
    std::vector<std::unique_ptr<QTextDocument>> sections_;
    std::vector<Page> pages_;
};

} // namespace korva::host
