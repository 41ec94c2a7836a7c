/*
 * Feeds the QML-set appearance, generation and offered size through KeyboardCanvasGeometry and
 * packs the label sizes into maps for the view. The setters change one input and emit
 * layoutChanged(), upon which bindings read the results again; nothing is stored in between. The
 * label functions also measure the caption font, because the geometry needs a real line height to
 * keep captions inside their hotspots.
 */
#include "app/studio/KeyboardCanvasLayout.h"

#include "ui/QivletSystemFont.h"
#include "ui/QivletUI.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

KeyboardCanvasLayout::KeyboardCanvasLayout(QObject* parent) : QObject(parent) {}

void KeyboardCanvasLayout::setAppearance(const QString& value)
{
    const KeyboardCanvasAppearance appearance = KeyboardCanvasAppearances::fromViewValue(value);
    // Compares the parsed value, so two strings that mean the same appearance do not set off a new
    // layout.
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    emit layoutChanged();
}

void KeyboardCanvasLayout::setDeviceGeneration(const QString& value)
{
    // Only "zv1" is the first generation.
    const DeviceGeneration generation = value == QStringLiteral("zv1") ? DeviceGeneration::zv1 : DeviceGeneration::zv2;
    if (generation == m_generation)
        return;
    m_generation = generation;
    emit layoutChanged();
}

void KeyboardCanvasLayout::setAvailableWidth(double width)
{
    if (width == m_available.width())
        return;
    m_available.setWidth(width);
    emit layoutChanged();
}

void KeyboardCanvasLayout::setAvailableHeight(double height)
{
    if (height == m_available.height())
        return;
    m_available.setHeight(height);
    emit layoutChanged();
}

QRectF KeyboardCanvasLayout::frame() const { return KeyboardCanvasGeometry::fit(m_appearance, m_available); }

KeyboardCanvasGeometry KeyboardCanvasLayout::geometry() const
{
    return KeyboardCanvasGeometry(m_appearance, m_generation, frame().size());
}

QVariantList KeyboardCanvasLayout::keys() const
{
    QVariantList list;
    // The list order is the index order QML sees: entry 0 is key1, entry 3 is key4.
    for (QivletStudioPart part : {QivletStudioPart::key1, QivletStudioPart::key2, QivletStudioPart::key3, QivletStudioPart::key4})
        list << hotspot(part);
    return list;
}

double KeyboardCanvasLayout::captionFloor() const
{
    return m_appearance == KeyboardCanvasAppearance::studioLight ? QivletUI::Font::caption().pixelSize() : 0;
}

QVariantMap KeyboardCanvasLayout::keyLabel() const
{
    // A floor of 0 in the embedded appearance also skips the font measurement, since the line
    // height matters just when a caption is raised.
    const double floor = captionFloor();
    // The captions are drawn in the system font at medium weight.
    const double line = floor > 0 ? QFontMetricsF(QivletSystemFont::shared(int(floor), QFont::Medium)).height() : 0;
    // Sizes from key1 serve the four keys, because designHotspot() gives them equal width and
    // height.
    const auto m = KeyboardCanvasGeometry::keyLabel(hotspot(QivletStudioPart::key1).size(), floor, line);
    return {{"spacing", m.spacing},       {"capWidth", m.cap.width()}, {"capHeight", m.cap.height()},
            {"capRadius", m.capRadius},   {"iconSize", m.iconSize},    {"captionPixelSize", m.captionPixelSize}};
}

QVariantMap KeyboardCanvasLayout::modeKeyLabel() const
{
    // Without a mode key the rectangle is empty and the cap sizes come out as 0, so hasModeKey has
    // to be checked before using them.
    const auto m = KeyboardCanvasGeometry::modeKeyLabel(modeKey().size(), captionFloor());
    return {{"spacing", m.spacing},     {"capWidth", m.cap.width()}, {"capHeight", m.cap.height()},
            {"capRadius", m.capRadius}, {"symbolSize", m.symbolSize}, {"captionPixelSize", m.captionPixelSize}};
}

QVariantMap KeyboardCanvasLayout::leverLabel() const
{
    const QSizeF size = lever().size();
    // First of two passes: the caption size is needed to measure its line, and the line is needed
    // for the spacing. The size does not depend on the line, so the second pass gives the same
    // one.
    const double pixels = KeyboardCanvasGeometry::leverLabel(size, QString(), captionFloor()).captionPixelSize;
    // The caption's line, in the font the view draws it in.
    const double line = QFontMetricsF(QivletSystemFont::shared(std::max(1, int(std::lround(pixels))), QFont::Medium)).height();
    // The empty title affects just the knob, which is left out of the map; KeyboardCanvasLeverItem
    // works that out from the real title.
    const auto m = KeyboardCanvasGeometry::leverLabel(size, QString(), captionFloor(), line);
    return {{"spacing", m.spacing},
            {"trackWidth", m.track.width()},
            {"trackHeight", m.track.height()},
            {"captionPixelSize", m.captionPixelSize}};
}

QVariantMap KeyboardCanvasLayout::magneticBaseLabel() const
{
    const auto m = KeyboardCanvasGeometry::magneticBaseLabel(magneticBase().size(), captionFloor());
    return {{"side", m.side}, {"bleed", m.bleed}, {"spacing", m.spacing}, {"chromeRadius", m.chromeRadius}, {"captionPixelSize", m.captionPixelSize}};
}
