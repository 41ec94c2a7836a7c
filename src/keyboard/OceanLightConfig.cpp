/*
 * Translates the light-preset setting between its forms: effect and brightness bytes for the
 * keyboard, JSON for storage and a variant map for QML. compatibilityResult and
 * compatibilityCommands both build on the same two derived bytes, so what is reported and what is
 * sent agree. The two readers differ in strictness: JSON is taken whole or refused, while a map is
 * laid field by field over the defaults.
 */
#include "keyboard/OceanLightConfig.h"

#include "foundation/Json.h"
#include "keyboard/OceanLightPreset.h"
#include "keyboard/QivletCommandV2.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// One JSON value in its compact form.
QByteArray compactValue(const QJsonValue& value)
{
    // A JSON document holds an array or an object at its top, so the value is wrapped in an array
    // and the brackets are cut off again: [0.85] becomes 0.85. Strings come out quoted and
    // escaped.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

}  // namespace

// The power switch goes before the preset. An id that matches no preset gives preset 1's effect,
// by the fallback in OceanLightPreset::preset.
quint8 OceanLightConfig::firmwareCompatibilityEffectIndex() const
{
    if (!powerSwitchEnabled)
        return LightEffectStyles::firmwareEffectByte(LightEffectStyle::off);
    return LightEffectStyles::firmwareEffectByte(OceanLightPreset::preset(selectedPresetId).firmwareCompatibilityEffect());
}

quint8 OceanLightConfig::firmwareCompatibilityBrightness() const
{
    // 0.85 gives 85; 0.004 gives 0 and is raised to 1; 1.2 gives 120 and is cut to 100.
    const double percent = std::round(brightness * 100.0);  // halves away from zero
    // The negated form matters: comparisons with NaN are false, so percent < 1.0 would let NaN
    // through to the cast below.
    if (!(percent >= 1.0))  // also a value that is not a number
        return 1;
    if (percent > 100.0)
        return 100;
    return quint8(percent);
}

OceanLightCompatibilityResult OceanLightConfig::compatibilityResult() const
{
    // With the power switch off the preset keeps its own name in the result; only the effect name
    // and the effect byte change.
    const OceanLightPreset& preset = OceanLightPreset::preset(selectedPresetId);
    return {preset.name,
            powerSwitchEnabled ? preset.firmwareCompatibilityEffectName() : QStringLiteral("关闭"),
            firmwareCompatibilityEffectIndex(), firmwareCompatibilityBrightness()};
}

QList<QByteArray> OceanLightConfig::compatibilityCommands() const
{
    return QivletCommandV2::oceanCompatibilityCommands(firmwareCompatibilityEffectIndex(),
                                                       firmwareCompatibilityBrightness());
}

QByteArray OceanLightConfig::toJsonBytes() const
{
    // Put together by hand because QJsonObject sorts its keys and would lose the field order. A
    // brightness that is not finite would come out as null, which fromJsonBytes refuses.
    QByteArray out = "{\"selectedPresetId\":";
    out += compactValue(QJsonValue(selectedPresetId));
    out += ",\"brightness\":";
    out += compactValue(QJsonValue(brightness));
    out += ",\"marqueeText\":";
    out += compactValue(QJsonValue(marqueeText));
    out += ",\"imuEnabled\":";
    out += imuEnabled ? "true" : "false";
    out += ",\"powerSwitchEnabled\":";
    out += powerSwitchEnabled ? "true" : "false";
    out += '}';
    return out;
}

std::optional<OceanLightConfig> OceanLightConfig::fromJsonBytes(const QByteArray& bytes)
{
    const auto document = Json::parse(bytes);
    if (!document || !document->isObject())
        return std::nullopt;
    const QJsonObject object = document->toObject();
    const QJsonValue id = object.value(QLatin1StringView("selectedPresetId"));
    const QJsonValue brightness = object.value(QLatin1StringView("brightness"));
    const QJsonValue marquee = object.value(QLatin1StringView("marqueeText"));
    const QJsonValue imu = object.value(QLatin1StringView("imuEnabled"));
    const QJsonValue power = object.value(QLatin1StringView("powerSwitchEnabled"));
    // One missing or mistyped key refuses the whole object. Ranges are not checked: a brightness
    // of 3 is read as it is and limited only on the way to the keyboard.
    if (!Json::isIntegral(id) || !brightness.isDouble() || !marquee.isString() || !imu.isBool() || !power.isBool())
        return std::nullopt;
    return OceanLightConfig{id.toInteger(), brightness.toDouble(), marquee.toString(), imu.toBool(), power.toBool()};
}

QVariantMap OceanLightConfig::toVariantMap() const
{
    return {{QStringLiteral("selectedPresetId"), selectedPresetId},
            {QStringLiteral("brightness"), brightness},
            {QStringLiteral("marqueeText"), marqueeText},
            {QStringLiteral("imuEnabled"), imuEnabled},
            {QStringLiteral("powerSwitchEnabled"), powerSwitchEnabled}};
}

OceanLightConfig OceanLightConfig::fromVariantMap(const QVariantMap& map)
{
    OceanLightConfig config;
    // An absent key gives an invalid QVariant and leaves its field alone, so a map with just
    // brightness 0.5 yields preset 1 at 0.5 with both flags on.
    const auto take = [&map](const char* key, QMetaType::Type type, auto apply) {
        const QVariant value = map.value(QString::fromLatin1(key));
        if (value.isValid() && value.canConvert(QMetaType(type)))
            apply(value);
    };
    take("selectedPresetId", QMetaType::LongLong, [&](const QVariant& v) { config.selectedPresetId = v.toLongLong(); });
    take("brightness", QMetaType::Double, [&](const QVariant& v) { config.brightness = v.toDouble(); });
    take("marqueeText", QMetaType::QString, [&](const QVariant& v) { config.marqueeText = v.toString(); });
    take("imuEnabled", QMetaType::Bool, [&](const QVariant& v) { config.imuEnabled = v.toBool(); });
    take("powerSwitchEnabled", QMetaType::Bool, [&](const QVariant& v) { config.powerSwitchEnabled = v.toBool(); });
    return config;
}
