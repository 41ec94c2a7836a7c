/*
 * Converts one macro step to and from its JSON object. Reading is strict about types and ranges:
 * each field is checked before it is stored in a default-built step, and the first bad field ends
 * the parse through failStep, which fills the optional error text and returns nothing.
 */
#include "studio/MacroStep.h"

#include "studio/JsonUInt8.h"

namespace {

std::optional<MacroStep> failStep(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// Only the 8-4-4-4-12 hexadecimal form, in either case.
std::optional<QUuid> parseUuid(const QString& text)
{
    // The shape is checked by hand because QUuid::fromString also accepts other forms, such as
    // text in braces.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

}  // namespace

QString MacroStep::idText() const
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QJsonObject MacroStep::toJson() const
{
    return {{QStringLiteral("id"), idText()},
            {QStringLiteral("action"), int(MacroActions::rawValue(action))},
            {QStringLiteral("param"), int(param)}};
}

std::optional<MacroStep> MacroStep::fromJson(const QJsonValue& value, QString* error)
{
    if (!value.isObject())
        return failStep(error, QStringLiteral("macro step is not an object"));
    const QJsonObject object = value.toObject();
    MacroStep step;

    const QJsonValue id = object.value(QLatin1StringView("id"));
    // An absent or null id leaves the fresh identity that the step received when it was built.
    if (!id.isUndefined() && !id.isNull()) {
        const auto uuid = parseUuid(id.toString());
        if (!id.isString() || !uuid)
            return failStep(error, QStringLiteral("macro step \"id\" is not a UUID"));
        step.id = *uuid;
    }

    const auto raw = jsonUInt8(object.value(QLatin1StringView("action")));
    // Two filters share one error: 2.5 or the text "2" already fails jsonUInt8, while 7 passes it
    // and fails fromRaw.
    const auto action = raw ? MacroActions::fromRaw(*raw) : std::nullopt;
    if (!action)
        return failStep(error, QStringLiteral("macro step \"action\" is missing or not 0-4"));
    step.action = *action;

    const QJsonValue param = object.value(QLatin1StringView("param"));
    if (!param.isUndefined() && !param.isNull()) {
        const auto byte = jsonUInt8(param);
        if (!byte)
            return failStep(error, QStringLiteral("macro step \"param\" is not a number 0-255"));
        step.param = *byte;
    }
    return step;
}
