#include "app/usercenter/UserCenterQRCodeImage.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

UserCenterQRCodeImage::UserCenterQRCodeImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setSmooth(false);
}

std::optional<QImage> UserCenterQRCodeImage::makeQRCodeImage(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    const int modules = code->width;
    QImage image(modules * kModulePixels, modules * kModulePixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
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
