/*
 * Builds a mode's factory setup, finds and replaces keys by role, and converts a mode to and from
 * JSON. Stored keys are searched by role, since a list that was read may be short or in another
 * order; only the factory list is indexed by position. Reading settles the slot first because the
 * default display depends on it, then goes on to keys, display and light bar and stops at the
 * first failure.
 */
#include "studio/QivletModeDraft.h"

#include "keyboard/HIDUsage.h"
#include "studio/DraftJson.h"

#include <QJsonArray>

#include <algorithm>

namespace {

QivletKeyDraft makeKey(QivletKeyRole role, quint8 keyCode, const char* description, QList<MacroStep> macro = {},
                       std::optional<VoicePreset> preset = std::nullopt)
{
    // The braces fill the fields of QivletKeyDraft in their declared order, so a change of that
    // order has to be followed here.
    return {role, ShortcutBinding({}, keyCode), std::move(macro), QString::fromUtf8(description), preset};
}

}  // namespace

const QList<MacroStep>& QivletModeDraft::claudeNoMacroSteps()
{
    using A = MacroAction;
    static const QList<MacroStep> steps{
        {A::downKey, HIDUsage::downArrow}, {A::upKey, HIDUsage::downArrow}, {A::delay, 5},
        {A::downKey, HIDUsage::downArrow}, {A::upKey, HIDUsage::downArrow}, {A::delay, 5},
        {A::downKey, HIDUsage::enter},     {A::upKey, HIDUsage::enter},
    };
    return steps;
}

QivletModeDraft QivletModeDraft::defaultFor(QivletModeSlot slot)
{
    using R = QivletKeyRole;
    const bool claude = slot == QivletModeSlot::mode0;
    // Two choices meet here: mode1 rejects with Backspace and the other modes with Escape, while
    // only mode0 labels the key "No". Mode2, for example, gets Escape and "Reject".
    const QivletKeyDraft reject =
        makeKey(R::reject, slot == QivletModeSlot::mode1 ? HIDUsage::backspace : HIDUsage::escape, claude ? "No" : "Reject");

    QivletModeDraft draft;
    draft.mode = slot;
    // The order must match the raw values of the roles, 0 to 3, because key() picks its fallback
    // by that index: reject is 2 and so has to stay third.
    draft.keys = {
        makeKey(R::voice, HIDUsage::f18, "Record", {}, VoicePreset::macOSNative),
        makeKey(R::approve, HIDUsage::enter, claude ? "Yes" : "Accept"),
        reject,
        makeKey(R::submit, HIDUsage::backspace, "Backspace"),
    };
    draft.oled = QivletOLEDDraft::defaultFor(slot);
    draft.lightBar = QivletLightBarDraft::defaultLightBar();
    return draft;
}

QivletKeyDraft QivletModeDraft::key(QivletKeyRole role) const
{
    const auto it = std::find_if(keys.cbegin(), keys.cend(), [role](const QivletKeyDraft& k) { return k.role == role; });
    // The fallback builds a whole default mode, display lookup included, to take one key from it.
    // The result is a copy in either case, so a change to it reaches the mode only through
    // updateKey().
    return it != keys.cend() ? *it : defaultFor(mode).keys.at(QivletKeyRoles::rawValue(role));
}

void QivletModeDraft::updateKey(const QivletKeyDraft& key)
{
    // This finds the same key that key() returns. A later duplicate of the role stays in the list
    // untouched.
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const QivletKeyDraft& k) { return k.role == key.role; });
    if (it != keys.end())
        *it = key;
    else
        keys.append(key);
}

QJsonObject QivletModeDraft::toJson() const
{
    QJsonArray keyObjects;
    for (const QivletKeyDraft& k : keys)
        keyObjects.append(k.toJson());
    return {{QStringLiteral("mode"), int(QivletModeSlots::rawValue(mode))},
            {QStringLiteral("keys"), keyObjects},
            {QStringLiteral("oled"), oled.toJson()},
            {QStringLiteral("lightBar"), lightBar.toJson()}};
}

std::optional<QivletModeDraft> QivletModeDraft::fromJson(const QJsonValue& value, QString* error)
{
    using R = QivletModeDraft;
    if (!value.isObject())
        return DraftJson::fail<R>(error, QStringLiteral("mode is not an object"));
    const QJsonObject object = value.toObject();
    QivletModeDraft draft;

    const auto slot = QivletModeSlots::fromJson(DraftJson::member(object, "mode"));
    if (!slot)
        return DraftJson::fail<R>(error, QStringLiteral("mode \"mode\" is missing or not 0-3"));
    draft.mode = *slot;

    // readList() is handed the caller's error directly, so a failure returns below without adding
    // a message.
    auto keys = DraftJson::readList<QivletKeyDraft>(DraftJson::member(object, "keys"), "keys", &QivletKeyDraft::fromJson, error);
    if (!keys)
        return std::nullopt;
    draft.keys = std::move(*keys);

    QString inner;
    const QJsonValue oled = DraftJson::member(object, "oled");
    if (DraftJson::isAbsent(oled)) {
        draft.oled = QivletOLEDDraft::defaultFor(draft.mode);
    } else if (const auto read = QivletOLEDDraft::fromJson(oled, &inner)) {
        draft.oled = *read;
    } else {
        // The inner message speaks only of the display, so it is combined with the member name
        // before it reaches the caller.
        return DraftJson::fail<R>(error, DraftJson::at(QStringLiteral("oled"), inner));
    }

    const QJsonValue lightBar = DraftJson::member(object, "lightBar");
    if (DraftJson::isAbsent(lightBar)) {
        draft.lightBar = QivletLightBarDraft::defaultLightBar();
    } else if (const auto read = QivletLightBarDraft::fromJson(lightBar, &inner)) {
        draft.lightBar = *read;
    } else {
        return DraftJson::fail<R>(error, DraftJson::at(QStringLiteral("lightBar"), inner));
    }
    return draft;
}
