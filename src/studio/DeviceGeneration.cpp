/*
 * Converts the keyboard generation to and from its text and JSON forms, with one naming function
 * behind both directions so that they cannot drift apart.
 */
#include "studio/DeviceGeneration.h"

#include "foundation/EnumCases.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace DeviceGenerations {

namespace {

const char* name(DeviceGeneration generation)
{
    // Any value other than zv1 is named "zv2", so a further generation needs a branch of its own
    // here.
    return generation == DeviceGeneration::zv1 ? "zv1" : "zv2";
}

}  // namespace

QString rawValue(DeviceGeneration generation)
{
    return QString::fromLatin1(name(generation));
}

std::optional<DeviceGeneration> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, name, raw);
}

QJsonValue toJson(DeviceGeneration generation)
{
    return rawValue(generation);
}

std::optional<DeviceGeneration> fromJson(const QJsonValue& value, QString* error)
{
    if (value.isString()) {
        if (const auto generation = fromRawValue(value.toString()))
            return generation;
        if (error)
            *error = QStringLiteral("device generation \"%1\" is neither \"zv1\" nor \"zv2\"").arg(value.toString());
        return std::nullopt;
    }
    if (error) {
        // QJsonDocument takes only an array or object at the top, so the value is wrapped in an
        // array and the brackets are cut off again: 42 becomes [42], then 42.
        const QByteArray shown = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        *error = QStringLiteral("device generation %1 is not a text").arg(QString::fromUtf8(shown.mid(1, shown.size() - 2)));
    }
    return std::nullopt;
}

}  // namespace DeviceGenerations
