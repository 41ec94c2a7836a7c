#pragma once

#include "keyboard/MagneticModuleType.h"

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QPainter;

// The drawn hardware of one magnetic module in its rest pose: a light body with a
// recess, the module's control and a status dot. Its colours are fixed; it looks
// the same in every appearance.
class MagneticModuleHardwareView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The MagneticModuleType raw value, 0 (none) to 5 (dpad).
    Q_PROPERTY(int type READ typeValue WRITE setTypeValue NOTIFY typeChanged)
    // Points drawn around the square for the shadows.
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY bleedChanged)
public:
    static inline const QColor bodyFill = QColor::fromRgbF(0.95f, 0.95f, 0.94f);
    static inline const QColor recessFill = QColor::fromRgbF(0.90f, 0.90f, 0.89f);
    static inline const QColor metalLight = QColor::fromRgbF(0.94f, 0.95f, 0.98f);
    static inline const QColor metalMid = QColor::fromRgbF(0.74f, 0.76f, 0.80f);
    static inline const QColor metalDark = QColor::fromRgbF(0.50f, 0.52f, 0.56f);
    static inline const QColor controlBlack = QColor::fromRgbF(0.10f, 0.10f, 0.11f);

    explicit MagneticModuleHardwareView(QQuickItem* parent = nullptr);

    int typeValue() const { return MagneticModuleTypes::rawValue(m_type); }
    void setTypeValue(int raw);
    double bleed() const { return m_bleed; }
    void setBleed(double bleed);

    // Draws the module into the square.
    static void paintModule(QPainter& painter, const QRectF& square, MagneticModuleType type);
    // The scroll wheel's ridges in a square of side s centred on the origin.
    static QList<QRectF> scrollWheelRidges(double s);

    void paint(QPainter* painter) override;

signals:
    void typeChanged();
    void bleedChanged();

private:
    MagneticModuleType m_type = MagneticModuleType::none;
    double m_bleed = 0;
};
