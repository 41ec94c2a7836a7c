/*
 * Holds the fixed table of light presets and maps each to the firmware effect played in its place.
 * The table is built on first use and handed out by const reference, so callers need not copy
 * entries. The effect comes from a switch on the id and not from the table, so a preset added to
 * makeAll needs a look at that switch too.
 */
#include "keyboard/OceanLightPreset.h"

#include <algorithm>

namespace {

// The palette's named colours.
namespace Named {
const QColor cyan{0x32, 0xC8, 0xE8};
const QColor blue{0x1E, 0x7C, 0xF5};
const QColor teal{0x2A, 0xA8, 0xB4};
const QColor orange{0xFF, 0x96, 0x14};
const QColor pink{0xFF, 0x3C, 0x64};
const QColor red{0xFF, 0x40, 0x36};
const QColor green{0x38, 0xC8, 0x5A};
const QColor purple{0xAE, 0x54, 0xDC};
const QColor mint{0x00, 0xC8, 0xBC};
const QColor yellow{0xFF, 0xCE, 0x0A};
const QColor white{0xFF, 0xFF, 0xFF};
const QColor indigo{0x5A, 0x58, 0xD4};
const QColor gray{0x8E, 0x8E, 0x93};
}  // namespace Named

// The first row is what preset() falls back to, so putting another row in front changes the
// fallback.
QList<OceanLightPreset> makeAll()
{
    using K = OceanLightAnimationKind;
    using namespace Named;
    return {
        {1, QStringLiteral("深海静流"), {cyan, blue, teal}, K::flow},
        {2, QStringLiteral("珊瑚脉冲"), {orange, pink, red}, K::pulse},
        {3, QStringLiteral("极光带"), {green, purple, blue}, K::wave},
        {4, QStringLiteral("生物荧光"), {mint, cyan, yellow}, K::sparkle},
        {5, QStringLiteral("日落潮汐"), {orange, red, pink}, K::flow},
        {6, QStringLiteral("冰洋"), {white, cyan, blue}, K::wave},
        {7, QStringLiteral("熔岩海"), {red, orange, yellow}, K::flow},
        {8, QStringLiteral("星云"), {purple, pink, indigo}, K::sparkle},
        {9, QStringLiteral("翡翠池"), {green, mint, teal}, K::pulse},
        {10, QStringLiteral("自定义"), {gray, white, gray}, K::wave},
    };
}

}  // namespace

const QList<OceanLightPreset>& OceanLightPreset::all()
{
    static const QList<OceanLightPreset> presets = makeAll();
    return presets;
}

// Id 42 matches nothing and gives the first entry; front() is valid because the table is never
// empty.
const OceanLightPreset& OceanLightPreset::preset(qint64 id)
{
    const auto& presets = all();
    const auto it = std::find_if(presets.cbegin(), presets.cend(), [id](const OceanLightPreset& p) { return p.id == id; });
    return it != presets.cend() ? *it : presets.front();
}

LightEffectStyle OceanLightPreset::firmwareCompatibilityEffect() const
{
    // Looks at the id alone. An object built by hand with id 42 gets the slow rainbow here,
    // whereas preset(42) returns preset 1 and so leads to blueThinking.
    switch (id) {
    case 1: return LightEffectStyle::blueThinking;
    case 2: return LightEffectStyle::approvalWait;
    case 4: return LightEffectStyle::typingRipple;
    case 5: return LightEffectStyle::comet;
    case 6: return LightEffectStyle::breathing;
    case 7: return LightEffectStyle::warningBlink;
    case 8: return LightEffectStyle::rainbowWave;
    case 9: return LightEffectStyle::chargingFlow;
    default: return LightEffectStyle::rainbowWaveSlow;  // 3 and 10
    }
}

QString OceanLightPreset::firmwareCompatibilityEffectName() const
{
    return LightEffectStyles::title(firmwareCompatibilityEffect());
}
