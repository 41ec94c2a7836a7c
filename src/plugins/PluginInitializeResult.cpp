/*
 * Reads a plug-in's initialize answer strictly by type but leniently by presence. The first member
 * of a wrong type ends the parse with a reason, and no partly filled result is returned. Unknown
 * members are ignored.
 */
#include "plugins/PluginInitializeResult.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<PluginInitializeResult> PluginInitializeResult::fromJson(const QJsonValue& value, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<PluginInitializeResult> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!value.isObject())
        return fail(QStringLiteral("the initialize result must be an object"));
    const QJsonObject object = value.toObject();
    PluginInitializeResult result;
    for (const char* key : {"name", "version"}) {
        const QJsonValue member = object.value(QLatin1String(key));
        // Absent and null both leave the field unset, so {} is a valid answer with three empty
        // optionals.
        if (member.isUndefined() || member.isNull())
            continue;
        if (!member.isString())
            return fail(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key)));
        (QLatin1String(key) == QLatin1String("name") ? result.name : result.version) = member.toString();
    }
    const QJsonValue methods = object.value(QLatin1String("methods"));
    if (!methods.isUndefined() && !methods.isNull()) {
        if (!methods.isArray())
            return fail(QStringLiteral("\"methods\" must be an array of strings"));
        QStringList list;
        // One item that is no string rejects the whole answer. An empty array gives a set but
        // empty list, distinct from no "methods" at all.
        for (const QJsonValue& item : methods.toArray()) {
            if (!item.isString())
                return fail(QStringLiteral("\"methods\" must be an array of strings"));
            list.append(item.toString());
        }
        result.methods = list;
    }
    return result;
}
