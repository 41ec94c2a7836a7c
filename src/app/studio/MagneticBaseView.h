#pragma once

#include "keyboard/MagneticModuleType.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The magnetic port as a square base plate: empty, with four magnets, a 3 by 3
// pin grid and a dashed border, or carrying the attached module's drawing.
class MagneticBaseView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The attached module's MagneticModuleType raw value, 0 (none) to 5.
    Q_PROPERTY(int attachedType READ attachedTypeValue WRITE setAttachedTypeValue NOTIFY attachedTypeChanged)
    Q_PROPERTY(QColor baseFill READ baseFill WRITE setBaseFill NOTIFY colorsChanged)
    Q_PROPERTY(QColor magnetFill READ magnetFill WRITE setMagnetFill NOTIFY colorsChanged)
    Q_PROPERTY(QColor pinFill READ pinFill WRITE setPinFill NOTIFY colorsChanged)
    // Points drawn around the square for the shadows.
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY bleedChanged)
public:
    static constexpr double dashedBorderWidth = 1.2;

    explicit MagneticBaseView(QQuickItem* parent = nullptr);

    int attachedTypeValue() const { return MagneticModuleTypes::rawValue(m_attachedType); }
    void setAttachedTypeValue(int raw);
    QColor baseFill() const { return m_baseFill; }
    void setBaseFill(const QColor& color);
    QColor magnetFill() const { return m_magnetFill; }
    void setMagnetFill(const QColor& color);
    QColor pinFill() const { return m_pinFill; }
    void setPinFill(const QColor& color);
    double bleed() const { return m_bleed; }
    void setBleed(double bleed);

    // Centres of the nine pins and of the four magnets, for a square of side s
    // centred on the origin.
    static QList<QPointF> pinCentres(double s);
    static QList<QPointF> magnetCentres(double s);
    // The border's dashes, 4 pt on and 3 pt off, in units of its line width.
    static QList<qreal> dashPattern();

    void paint(QPainter* painter) override;

signals:
    void attachedTypeChanged();
    void colorsChanged();
    void bleedChanged();

private:
    void paintEmptyBase(QPainter& painter, const QRectF& square) const;
    void setColor(QColor& member, const QColor& color);

    MagneticModuleType m_attachedType = MagneticModuleType::none;
    QColor m_baseFill = QColor::fromRgbF(0.18f, 0.19f, 0.21f);
    QColor m_magnetFill = QColor::fromRgbF(0.82f, 0.84f, 0.88f);
    QColor m_pinFill = QColor::fromRgbF(0.82f, 0.68f, 0.28f);
    double m_bleed = 0;
};
