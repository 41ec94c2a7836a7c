#pragma once

#include "app/island/NimboBarPetAnimation.h"
#include "ui/AnimatedLightsItem.h"

#include <QtQml/qqmlregistration.h>

// The clock of one pet's animation: on the shared light ticker it works out the
// frame's scale, offset and opacity, which the view puts on the pet (glyph or
// picture), so the pet moves in the same frame as the light strips. It draws
// nothing. With the style none it is still and off the ticker; off screen it takes
// no ticks either.
class NimboBarPetAnimator : public AnimatedLightsItem {
    Q_OBJECT
    QML_ELEMENT
    // NimboBarPetAnimationStyle and NimboBarPetAnimationSpeed values.
    Q_PROPERTY(int style READ styleValue WRITE setStyleValue NOTIFY styleChanged)
    Q_PROPERTY(int speed READ speedValue WRITE setSpeedValue NOTIFY speedChanged)
    Q_PROPERTY(double frameScale READ frameScale NOTIFY frameChanged)
    Q_PROPERTY(double frameOffsetY READ frameOffsetY NOTIFY frameChanged)
    Q_PROPERTY(double frameOpacity READ frameOpacity NOTIFY frameChanged)
public:
    explicit NimboBarPetAnimator(QQuickItem* parent = nullptr);

    NimboBarPetAnimationStyle style() const { return m_style; }
    void setStyle(NimboBarPetAnimationStyle style);
    NimboBarPetAnimationSpeed speed() const { return m_speed; }
    void setSpeed(NimboBarPetAnimationSpeed speed);
    const NimboBarPetAnimation::Frame& frame() const { return m_frame; }
    double frameScale() const { return m_frame.scale; }
    double frameOffsetY() const { return m_frame.offsetY; }
    double frameOpacity() const { return m_frame.opacity; }

    void advanceFrame() override { updateFrame(); }
    void paint(QPainter*) override {}

signals:
    void styleChanged();
    void speedChanged();
    void frameChanged();

private:
    int styleValue() const { return int(m_style); }
    void setStyleValue(int value);
    int speedValue() const { return int(m_speed); }
    void setSpeedValue(int value);
    void updateFrame();

    NimboBarPetAnimationStyle m_style = NimboBarPetAnimationStyle::none;
    NimboBarPetAnimationSpeed m_speed = NimboBarPetAnimationSpeed::normal;
    NimboBarPetAnimation::Frame m_frame;
};
