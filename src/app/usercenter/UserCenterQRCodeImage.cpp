/*
 * Turns a text into a QR code picture and paints it in a Qt Quick item. setText encodes at once
 * and keeps the image, so paint only scales the kept picture. The encoder library is opened at run
 * time; if that fails, the item stays blank.
 */
#include "app/usercenter/UserCenterQRCodeImage.h"

#include "platform/OnDemandLibrary.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {

struct QRencode {
    decltype(&::QRcode_encodeData) QRcode_encodeData;
    decltype(&::QRcode_free) QRcode_free;
};

// Opened by the first code drawn; null when it cannot be.
const QRencode* qrencode()
{
    // The static initializer runs once, so a failed opening is remembered and not tried again.
    static const QRencode* const loaded = []() -> const QRencode* {
        static OnDemandLibrary library(QIVLET_QRENCODE_SONAME);
        if (!library.open())
            return nullptr;
        static const QRencode functions{ON_DEMAND_FUNCTION(library, QRcode_encodeData),
                                        ON_DEMAND_FUNCTION(library, QRcode_free)};
        return library.complete() ? &functions : nullptr;
    }();
    return loaded;
}

}  // namespace

UserCenterQRCodeImage::UserCenterQRCodeImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setSmooth(false);
}

std::optional<QImage> UserCenterQRCodeImage::makeQRCodeImage(const QString& text)
{
    const QRencode* const qr = qrencode();
    if (text.isEmpty() || !qr)
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    // The library allocated the code, so its own QRcode_free releases it. Version 0 lets the
    // encoder choose the smallest version that fits.
    const std::unique_ptr<QRcode, decltype(&::QRcode_free)> code(
        qr->QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        qr->QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    const int modules = code->width;
    // A code 21 modules wide gives an image of 168 × 168 pixels.
    QImage image(modules * kModulePixels, modules * kModulePixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        // Modules are stored row by row: with width 21, x = 3 and y = 2 is byte 45, painted from
        // pixel (24, 16).
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each byte is the module's colour: 1 is dark.
            if (code->data[y * modules + x] & 1)
                painter.fillRect(x * kModulePixels, y * kModulePixels, kModulePixels, kModulePixels, Qt::black);
        }
    }
    return image;
}

void UserCenterQRCodeImage::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Made before textChanged, which also announces hasImage.
    m_image = makeQRCodeImage(text);
    emit textChanged();
    update();
}

void UserCenterQRCodeImage::paint(QPainter* painter)
{
    if (!m_image)
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(boundingRect(), *m_image);
}
