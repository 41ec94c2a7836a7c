/*
 * Holds the inputs that decide what the light bar shows and paints the bar from them. Each setter
 * ignores an equal value; otherwise it stores the new one and goes through changed(), which
 * schedules a repaint and emits the one signal the properties share. The effect and its colour are
 * not stored: effect(), baseColor() and paintAt() each ask KeyboardCanvasLightBar::look anew, so
 * they follow the same inputs.
 */
#include "app/studio/KeyboardCanvasLightBarItem.h"

#include "app/studio/KeyboardCanvasLightBar.h"

#include <QPainter>

#include <climits>
#include <cmath>

#include <algorithm>

namespace {

// A whole number, or nothing for undefined, null or anything that is not one.
std::optional<int> optionalInt(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // NaN fails the floor comparison, since it equals nothing, and infinities fail the range
    // check. The range has to be checked before the cast, because converting an out-of-range
    // double to int is undefined.
    if (!ok || number != std::floor(number) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return int(number);
}

QVariant variant(const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); }

}  // namespace

KeyboardCanvasLightBarItem::KeyboardCanvasLightBarItem(QQuickItem* parent) : AnimatedLightsItem(parent) {}

QVariant KeyboardCanvasLightBarItem::liveLightModeValue() const { return variant(m_liveLightMode); }

void KeyboardCanvasLightBarItem::setLiveLightModeValue(const QVariant& value)
{
    const auto mode = optionalInt(value);
    if (mode == m_liveLightMode)
        return;
    m_liveLightMode = mode;
    changed();
}

QVariant KeyboardCanvasLightBarItem::liveIDEStateVariant() const { return variant(m_liveIDEState); }

void KeyboardCanvasLightBarItem::setLiveIDEStateVariant(const QVariant& value)
{
    const auto state = optionalInt(value);
    if (state == m_liveIDEState)
        return;
    m_liveIDEState = state;
    changed();
}

void KeyboardCanvasLightBarItem::setLightBarPreviewValue(const QString& raw)
{
    const LightBarPreviewState preview = LightBarPreviewStates::fromRawValue(raw).value_or(LightBarPreviewState::aiRunning);
    if (preview == m_preview)
        return;
    m_preview = preview;
    changed();
}

void KeyboardCanvasLightBarItem::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    changed();
}

void KeyboardCanvasLightBarItem::setSwitchState(int state)
{
    if (state == m_switchState)
        return;
    m_switchState = state;
    changed();
}

void KeyboardCanvasLightBarItem::setSlotColor(const QColor& color)
{
    if (color == m_slotColor)
        return;
    m_slotColor = color;
    changed();
}

void KeyboardCanvasLightBarItem::changed()
{
    update();
    emit lookChanged();
}

LightEffectStyle KeyboardCanvasLightBarItem::effect() const
{
    return KeyboardCanvasLightBar::look(m_liveLightMode, m_liveIDEState, m_preview, m_mode, m_switchState).first;
}

QColor KeyboardCanvasLightBarItem::baseColor() const
{
    return KeyboardCanvasLightBar::look(m_liveLightMode, m_liveIDEState, m_preview, m_mode, m_switchState).second;
}

QRectF KeyboardCanvasLightBarItem::ledRect(int index, const QSizeF& bar)
{
    // In a bar 100 by 20, LEDs are 7.2 by 8.4 and start 9.8 apart from x = 4. The last of ten
    // spans 92.2 to 99.4, so it still ends inside the bar.
    const double w = bar.width();
    const double ledWidth = 0.072 * w;
    const double ledHeight = 0.42 * bar.height();
    // The row starts after the leading padding and may run past the trailing one.
    return {0.04 * w + index * (ledWidth + 0.026 * w), (bar.height() - ledHeight) / 2, ledWidth, ledHeight};
}

void KeyboardCanvasLightBarItem::paintAt(QPainter* painter, double t) const
{
    const QSizeF bar = size();
    painter->setRenderHint(QPainter::Antialiasing);
    // drawRoundedRect strokes with the current pen, which would outline the slot; without a pen
    // only the fill is drawn.
    painter->setPen(Qt::NoPen);
    const auto capsule = [painter](const QRectF& rect, double radius, const QColor& color) {
        // Half the shorter side caps the radius, so a slot 20 high gets ends of radius 10 instead
        // of slotRadius.
        const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
        painter->setBrush(color);
        painter->drawRoundedRect(rect, r, r);
    };
    // The slot goes down first, so that the LEDs and their glow lie on top of it.
    capsule(QRectF(QPointF(0, 0), bar), slotRadius, m_slotColor);

    const auto [effect, base] =
        KeyboardCanvasLightBar::look(m_liveLightMode, m_liveIDEState, m_preview, m_mode, m_switchState);
    const QList<QColor> colors = KeyboardCanvasLightBar::ledColors(effect, t, KeyboardCanvasLightBar::ledCount, base);
    for (int i = 0; i < int(colors.size()); ++i) {
        const QRectF led = ledRect(i, bar);
        m_sprite.draw(*painter, led.topLeft(), led.size(), colors[i]);
    }
}
