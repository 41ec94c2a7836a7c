#pragma once

#include "ui/AnimatedLightsItem.h"
#include "app/studio/LedGlowSprite.h"
#include "keyboard/LightEffectStyle.h"
#include "studio/LightBarPreviewState.h"

#include <QColor>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The first generation's light bar on the drawn keyboard: a slot with ten LEDs
// that act out the keyboard's live light mode, or what its firmware would show for
// the preview state, the edited mode and the lever. Each LED glows with a halo.
class KeyboardCanvasLightBarItem : public AnimatedLightsItem {
    Q_OBJECT
    QML_ELEMENT
    // Optional whole numbers: undefined or null when the keyboard reports none.
    Q_PROPERTY(QVariant liveLightMode READ liveLightModeValue WRITE setLiveLightModeValue NOTIFY lookChanged)
    Q_PROPERTY(QVariant liveIDEStateValue READ liveIDEStateVariant WRITE setLiveIDEStateVariant NOTIFY lookChanged)
    // LightBarPreviewState raw value; an unknown one counts as aiRunning.
    Q_PROPERTY(QString lightBarPreview READ lightBarPreviewValue WRITE setLightBarPreviewValue NOTIFY lookChanged)
    // The edited mode slot, 0-3.
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY lookChanged)
    Q_PROPERTY(int switchState READ switchState WRITE setSwitchState NOTIFY lookChanged)
    Q_PROPERTY(QColor slotColor READ slotColor WRITE setSlotColor NOTIFY lookChanged)
    // LightEffectStyle raw value of what the bar plays, and its base colour.
    Q_PROPERTY(QString effect READ effectValue NOTIFY lookChanged)
    Q_PROPERTY(QColor baseColor READ baseColor NOTIFY lookChanged)
public:
    static constexpr double slotRadius = 12;
    static constexpr double glowRadius = 2.5;
    static constexpr double glowOpacity = 0.65;

    explicit KeyboardCanvasLightBarItem(QQuickItem* parent = nullptr);

    QVariant liveLightModeValue() const;
    void setLiveLightModeValue(const QVariant& value);
    QVariant liveIDEStateVariant() const;
    void setLiveIDEStateVariant(const QVariant& value);
    QString lightBarPreviewValue() const { return LightBarPreviewStates::rawValue(m_preview); }
    void setLightBarPreviewValue(const QString& raw);
    int mode() const { return m_mode; }
    void setMode(int mode);
    int switchState() const { return m_switchState; }
    void setSwitchState(int state);
    QColor slotColor() const { return m_slotColor; }
    void setSlotColor(const QColor& color);
    QString effectValue() const { return LightEffectStyles::rawValue(effect()); }
    LightEffectStyle effect() const;
    QColor baseColor() const;

    // LED i's capsule in a bar of that size, left to right.
    static QRectF ledRect(int index, const QSizeF& bar);
    // Draws the bar at time t.
    void paintAt(QPainter* painter, double t) const;
    void paint(QPainter* painter) override { paintAt(painter, seconds()); }

signals:
    void lookChanged();

private:
    void changed();

    std::optional<int> m_liveLightMode;
    std::optional<int> m_liveIDEState;
    LightBarPreviewState m_preview = LightBarPreviewState::aiRunning;
    int m_mode = 0;
    int m_switchState = 1;
    QColor m_slotColor = Qt::transparent;
    mutable LedGlowSprite m_sprite{glowRadius, glowOpacity};
};
