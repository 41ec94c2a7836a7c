/*
 * Holds three inputs, the appearance, the generation and the offered size, and derives the other
 * properties from them on demand. A read builds a fresh KeyboardCanvasGeometry through geometry(),
 * so values read after a change agree with each other without any cache to clear. One shared
 * signal covers the derived properties, since a single input can move nearly everything. For
 * example, 436 by 300 offered to studioLight gives a frame at (0, 42) of 436 by 216, and the
 * second generation's light bar at (38, 30.8) of 226 by 43.2 inside it.
 */
#pragma once

#include "app/studio/KeyboardCanvasGeometry.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The canvas geometry for QML: given the appearance, the generation and the
// offered size, every rectangle and label size the view places items by. The
// frame is in the offered space; all other rectangles are relative to the frame.
// A part the generation does not draw has an empty rectangle and its has... flag off.
class KeyboardCanvasLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY layoutChanged)
    Q_PROPERTY(QString deviceGeneration READ deviceGeneration WRITE setDeviceGeneration NOTIFY layoutChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY layoutChanged)

    Q_PROPERTY(QRectF frame READ frame NOTIFY layoutChanged)
    Q_PROPERTY(double designWidth READ designWidth NOTIFY layoutChanged)
    Q_PROPERTY(double unit READ unit NOTIFY layoutChanged)
    Q_PROPERTY(QRectF lightBar READ lightBar NOTIFY layoutChanged)
    Q_PROPERTY(QRectF display READ display NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList keys READ keys NOTIFY layoutChanged)
    Q_PROPERTY(QRectF magneticBase READ magneticBase NOTIFY layoutChanged)
    Q_PROPERTY(QRectF modeKey READ modeKey NOTIFY layoutChanged)
    Q_PROPERTY(QRectF lever READ lever NOTIFY layoutChanged)
    Q_PROPERTY(bool hasMagneticBase READ hasMagneticBase NOTIFY layoutChanged)
    Q_PROPERTY(bool hasModeKey READ hasModeKey NOTIFY layoutChanged)
    Q_PROPERTY(bool hasLever READ hasLever NOTIFY layoutChanged)
    // {spacing, capWidth, capHeight, capRadius, iconSize, captionPixelSize}
    Q_PROPERTY(QVariantMap keyLabel READ keyLabel NOTIFY layoutChanged)
    // {spacing, capWidth, capHeight, capRadius, symbolSize, captionPixelSize}
    Q_PROPERTY(QVariantMap modeKeyLabel READ modeKeyLabel NOTIFY layoutChanged)
    // {spacing, trackWidth, trackHeight, captionPixelSize}
    Q_PROPERTY(QVariantMap leverLabel READ leverLabel NOTIFY layoutChanged)
    // {side, bleed, spacing, chromeRadius, captionPixelSize}
    Q_PROPERTY(QVariantMap magneticBaseLabel READ magneticBaseLabel NOTIFY layoutChanged)

    Q_PROPERTY(double chassisRadius READ chassisRadius CONSTANT)
    Q_PROPERTY(double hotspotRadius READ hotspotRadius CONSTANT)
    Q_PROPERTY(double selectedOutlineWidth READ selectedOutlineWidth CONSTANT)
    Q_PROPERTY(double idleOutlineWidth READ idleOutlineWidth CONSTANT)
    Q_PROPERTY(double dirtyDotDiameter READ dirtyDotDiameter CONSTANT)
    Q_PROPERTY(double dirtyDotInset READ dirtyDotInset CONSTANT)
    Q_PROPERTY(double glowRadius READ glowRadius CONSTANT)
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT)
public:
    explicit KeyboardCanvasLayout(QObject* parent = nullptr);

    // Returns the name of the stored value, which can differ from the string last passed to the
    // setter.
    QString appearance() const { return KeyboardCanvasAppearances::rawValue(m_appearance); }
    void setAppearance(const QString& value);
    QString deviceGeneration() const { return DeviceGenerations::rawValue(m_generation); }
    void setDeviceGeneration(const QString& value);
    // Reads -1 until it is set, because a default QSizeF is invalid; the same goes for the height.
    double availableWidth() const { return m_available.width(); }
    void setAvailableWidth(double width);
    double availableHeight() const { return m_available.height(); }
    void setAvailableHeight(double height);

    // The one rectangle with an offset in the offered space. Add its top-left to the others to
    // place them there: a light bar at y 30.8 in a frame at y 42 lands at 72.8.
    QRectF frame() const;
    double designWidth() const { return KeyboardCanvasGeometry::designWidth(m_appearance); }
    // Relies on fit() keeping the proportions, so one number serves both axes.
    double unit() const { return geometry().unit(); }
    QRectF lightBar() const { return hotspot(QivletStudioPart::lightBar); }
    QRectF display() const { return hotspot(QivletStudioPart::oledDisplay); }
    // Four QRectF values wrapped as variants, present in both generations.
    QVariantList keys() const;
    QRectF magneticBase() const { return hotspot(QivletStudioPart::magneticPort); }
    // An absent mode key collapses to a 0 by 0 rectangle at the origin, which a view could still
    // place; hasModeKey tells the two cases apart.
    QRectF modeKey() const { return geometry().modeKey().value_or(QRectF()); }
    QRectF lever() const { return hotspot(QivletStudioPart::toggleSwitch); }
    // Asks the geometry for presence instead of testing the rectangle for emptiness, so the answer
    // stays right while the frame has no size yet. For either generation exactly one of this and
    // hasLever() is true.
    bool hasMagneticBase() const { return geometry().hotspot(QivletStudioPart::magneticPort).has_value(); }
    bool hasModeKey() const { return geometry().modeKey().has_value(); }
    bool hasLever() const { return geometry().hotspot(QivletStudioPart::toggleSwitch).has_value(); }
    QVariantMap keyLabel() const;
    QVariantMap modeKeyLabel() const;
    QVariantMap leverLabel() const;
    QVariantMap magneticBaseLabel() const;

    // These are in points and do not depend on the inputs, which is why their properties are
    // CONSTANT and do not scale with unit().
    static double chassisRadius() { return KeyboardCanvasGeometry::chassisRadius; }
    static double hotspotRadius() { return KeyboardCanvasGeometry::hotspotRadius; }
    static double selectedOutlineWidth() { return KeyboardCanvasGeometry::selectedOutlineWidth; }
    static double idleOutlineWidth() { return KeyboardCanvasGeometry::idleOutlineWidth; }
    static double dirtyDotDiameter() { return KeyboardCanvasGeometry::dirtyDotDiameter; }
    static double dirtyDotInset() { return KeyboardCanvasGeometry::dirtyDotInset; }
    static double glowRadius() { return KeyboardCanvasGeometry::glowRadius; }
    static double pressedScale() { return KeyboardCanvasGeometry::pressedScale; }

signals:
    // Emitted after the new input is stored, so a handler that reads back gets the new layout.
    // Setting width and height in turn emits twice, with a layout in between that mixes the new
    // width and the old height.
    void layoutChanged();

private:
    // Receives the frame's size without its position, which is what makes the resulting rectangles
    // relative to the frame.
    KeyboardCanvasGeometry geometry() const;
    // The least caption size: the interface's small text in the studio's drawing,
    // none in the island's (drawn to its design scale).
    double captionFloor() const;
    // Flattens an absent part to an empty rectangle, since the QRectF properties have no way to
    // say "none".
    QRectF hotspot(QivletStudioPart part) const { return geometry().hotspot(part).value_or(QRectF()); }

    // The starting values match what the setters compare against, so assigning "zv2" first emits
    // nothing.
    KeyboardCanvasAppearance m_appearance = KeyboardCanvasAppearance::studioLight;
    DeviceGeneration m_generation = DeviceGeneration::zv2;
    // Starts as -1 by -1. fit() clamps negative space to 0, so the frame stays empty until both
    // dimensions have been given.
    QSizeF m_available;
};
