#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Shared steps of reading the configuration records from JSON: an absent or null
// member counts as absent, and a failure carries where it happened.
namespace DraftJson {

inline bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

inline QJsonValue member(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1StringView(name));
}

// Sets *error (when asked for) and gives the empty result of any record type.
template <typename T>
std::optional<T> fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// Prefixes an inner failure with its place: "modes[1]: keys[2]: ...".
inline QString at(const QString& place, const QString& inner)
{
    return place + QStringLiteral(": ") + inner;
}

// Reads the array under a member with `read` (a record's fromJson). Fails when the
// member is not an array or at the first element that fails, naming its place.
template <typename T>
std::optional<QList<T>> readList(const QJsonValue& value, const char* name,
                                 std::optional<T> (*read)(const QJsonValue&, QString*), QString* error)
{
    if (!value.isArray())
        return fail<QList<T>>(error, QStringLiteral("\"%1\" is missing or not an array").arg(QLatin1StringView(name)));
    const QJsonArray array = value.toArray();
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString inner;
        auto element = read(array.at(i), &inner);
        if (!element)
            return fail<QList<T>>(error, at(QStringLiteral("%1[%2]").arg(QLatin1StringView(name)).arg(i), inner));
        list.append(std::move(*element));
    }
    return list;
}

}  // namespace DraftJson
