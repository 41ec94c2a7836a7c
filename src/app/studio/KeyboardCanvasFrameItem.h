#pragma once

#include "app/studio/KeyboardCanvasPaintedItem.h"
#include "studio/DeviceGeneration.h"

// The keyboard's fixed decoration, drawn over the whole frame: chassis, inner
// bezel, screws, the first generation's side slot and the key track.
class KeyboardCanvasFrameItem : public KeyboardCanvasPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceGeneration READ deviceGenerationValue WRITE setDeviceGenerationValue NOTIFY deviceGenerationChanged)
public:
    explicit KeyboardCanvasFrameItem(QQuickItem* parent = nullptr);

    QString deviceGenerationValue() const { return DeviceGenerations::rawValue(m_generation); }
    void setDeviceGenerationValue(const QString& value);

    void paint(QPainter* painter) override;

signals:
    void deviceGenerationChanged();

private:
    DeviceGeneration m_generation = DeviceGeneration::zv2;
};
