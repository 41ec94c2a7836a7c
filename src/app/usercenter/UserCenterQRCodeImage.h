#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The QR code of a text, drawn with hard module edges over the item's whole size.
// Nothing is drawn, and `hasImage` is false, when no code can be made of the text.
class UserCenterQRCodeImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY textChanged)

public:
    static constexpr int kModulePixels = 8;

    explicit UserCenterQRCodeImage(QQuickItem* parent = nullptr);

    // The text's UTF-8 bytes in 8-bit mode at level M, each module 8 × 8 pixels,
    // black on white, without a quiet zone. None for an empty text or when the
    // encoder fails (a text too long for any version, say).
    static std::optional<QImage> makeQRCodeImage(const QString& text);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool hasImage() const { return m_image.has_value(); }

    void paint(QPainter* painter) override;

signals:
    void textChanged();

private:
    QString m_text;
    std::optional<QImage> m_image;
};
