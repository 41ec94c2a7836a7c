/*
 * Supplies the factory display of a slot and converts a display to and from JSON. Reading requires
 * the status line, while an absent path or frame rate leaves the value of a fresh display. The
 * path is read as plain text, without a check that the file exists.
 */
#include "studio/QivletOLEDDraft.h"

#include "foundation/Json.h"
#include "keyboard/DefaultOLEDAssets.h"
#include "studio/DraftJson.h"

#include <algorithm>
#include <array>

QivletOLEDDraft QivletOLEDDraft::defaultFor(QivletModeSlot slot)
{
    // The slot's raw value is the index, so the lines must stay in slot order and a further slot
    // would need its own line here. The text is UTF-8 and is decoded below with fromUtf8().
    static const std::array<const char*, 4> kStatusLines{
        "Claude Code · 权限 ↵ / Esc。",
        "Cursor · ↵ 接受改动 / ⌫ 拒绝改动。",
        "Codex · 审批 ↵ / Esc。",
        "自定义模式。",
    };
    const quint8 raw = QivletModeSlots::rawValue(slot);
    QivletOLEDDraft oled;
    // Without an asset name the path stays unset, and toJson() then leaves the member out.
    if (const auto name = DefaultOLEDAssets::assetName(raw))
        oled.localAssetPath = DefaultOLEDAssets::bundledAssetPath(*name);
    oled.statusLine = QString::fromUtf8(kStatusLines[raw]);
    return oled;
}

QJsonObject QivletOLEDDraft::toJson() const
{
    QJsonObject object{{QStringLiteral("statusLine"), statusLine}, {QStringLiteral("framesPerSecond"), framesPerSecond}};
    if (localAssetPath)
        object.insert(QStringLiteral("localAssetPath"), *localAssetPath);
    return object;
}

std::optional<QivletOLEDDraft> QivletOLEDDraft::fromJson(const QJsonValue& value, QString* error)
{
    using R = QivletOLEDDraft;
    if (!value.isObject())
        return DraftJson::fail<R>(error, QStringLiteral("display is not an object"));
    const QJsonObject object = value.toObject();
    QivletOLEDDraft oled;

    const QJsonValue path = DraftJson::member(object, "localAssetPath");
    if (!DraftJson::isAbsent(path)) {
        if (!path.isString())
            return DraftJson::fail<R>(error, QStringLiteral("display \"localAssetPath\" is not a string"));
        oled.localAssetPath = path.toString();
    }

    const QJsonValue status = DraftJson::member(object, "statusLine");
    if (!status.isString())
        return DraftJson::fail<R>(error, QStringLiteral("display \"statusLine\" is missing or not a string"));
    oled.statusLine = status.toString();

    const QJsonValue fps = DraftJson::member(object, "framesPerSecond");
    if (!DraftJson::isAbsent(fps)) {
        // As with the light bar's brightness, the type is checked before the clamp: 24.5 fails,
        // while 0 becomes 1 and 60 becomes 30.
        if (!Json::isIntegral(fps))
            return DraftJson::fail<R>(error, QStringLiteral("display \"framesPerSecond\" is not a whole number"));
        oled.framesPerSecond = int(std::clamp<qint64>(fps.toInteger(), 1, 30));
    }
    return oled;
}
