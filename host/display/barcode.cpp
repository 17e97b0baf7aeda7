#include "barcode.h"

#include <memory>
#include <zint.h>

namespace korva::host {
namespace {

/// Scanners want ten modules of white on either side.
constexpr int kQuietZone = 10;

} // namespace

QImage code128(const QString& text, double height, double widest) {
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = kQuietZone;
    // Half the usual scale draws one pixel to a module, so the image can be scaled without blurring a bar.
    symbol->scale = 0.5F;
    symbol->height = 1;
    const QByteArray data = text.toUtf8();
    if (data.isEmpty() ||
        ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()), 0) >= ZINT_ERROR)
        return {};

    // One row of modules, stretched to the height that was asked for.
    const int width = symbol->bitmap_width;
    const double perModule = std::min(1.0, widest / width);
    const int rows = std::max(1, static_cast<int>(height / perModule));
    QImage image(width, rows, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int x = 0; x < width; ++x) {
        const unsigned char* pixel = symbol->bitmap + 3 * x;
        const uint dark = pixel[0] < 128 ? 1 : 0;
        for (int y = 0; y < rows; ++y)
            image.setPixel(x, y, dark);
    }
    image.setDevicePixelRatio(1 / perModule);
    return image;
}

} // namespace korva::host
