/*
 * Turns one key into JSON and back and builds its one-line label. Reading takes the members in a
 * fixed order, role, shortcut, macro, description, voicePreset, and stops at the first failure, so
 * the caller gets one error and no half-filled key. An absent macro or voicePreset leaves the
 * value of a fresh key, whereas writing puts out the macro even when it has no steps.
 */
#include "studio/QivletKeyDraft.h"

#include "studio/DraftJson.h"
#include "studio/MacroSteps.h"

QString QivletKeyDraft::displaySummary() const
{
    // The role is tested as well as the preset because reading accepts a voicePreset on a key of
    // any role; an approve key that carries one is still labelled by its macro or shortcut.
    if (role == QivletKeyRole::voice && voicePreset)
        return VoicePresets::label(*voicePreset);
    if (sendsMacro())
        return QStringLiteral("宏：") + MacroSteps::displaySummary(macro);
    return shortcut.displayLabel();
}

QJsonObject QivletKeyDraft::toJson() const
{
    QJsonObject object{{QStringLiteral("role"), int(QivletKeyRoles::rawValue(role))},
                       {QStringLiteral("shortcut"), shortcut.toJson()},
                       {QStringLiteral("macro"), MacroSteps::toJson(macro)},
                       {QStringLiteral("description"), description}};
    if (voicePreset)
        object.insert(QStringLiteral("voicePreset"), VoicePresets::rawValue(*voicePreset));
    return object;
}

std::optional<QivletKeyDraft> QivletKeyDraft::fromJson(const QJsonValue& value, QString* error)
{
    using R = QivletKeyDraft;
    if (!value.isObject())
        return DraftJson::fail<R>(error, QStringLiteral("key is not an object"));
    const QJsonObject object = value.toObject();
    QivletKeyDraft key;

    const auto role = QivletKeyRoles::fromJson(DraftJson::member(object, "role"));
    if (!role)
        return DraftJson::fail<R>(error, QStringLiteral("key \"role\" is missing or not 0-3"));
    key.role = *role;

    QString inner;
    const auto shortcut = ShortcutBinding::fromJson(DraftJson::member(object, "shortcut"), &inner);
    if (!shortcut)
        return DraftJson::fail<R>(error, inner);
    key.shortcut = *shortcut;

    const QJsonValue macro = DraftJson::member(object, "macro");
    if (!DraftJson::isAbsent(macro)) {
        const auto steps = MacroSteps::fromJson(macro, &inner);
        if (!steps)
            return DraftJson::fail<R>(error, inner);
        key.macro = *steps;
    }

    const QJsonValue description = DraftJson::member(object, "description");
    if (!description.isString())
        return DraftJson::fail<R>(error, QStringLiteral("key \"description\" is missing or not a string"));
    key.description = description.toString();

    const QJsonValue preset = DraftJson::member(object, "voicePreset");
    if (!DraftJson::isAbsent(preset)) {
        // QJsonValue::toString() turns a non-string such as 5 into an empty string, so the
        // isString() test below rejects it whatever this lookup makes of that string.
        const auto parsed = VoicePresets::fromRawValue(preset.toString());
        if (!preset.isString() || !parsed)
            return DraftJson::fail<R>(error, QStringLiteral("key \"voicePreset\" is not a voice preset"));
        key.voicePreset = *parsed;
    }
    return key;
}
