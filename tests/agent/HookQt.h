#pragma once

// The hook library speaks standard C++ and its own JSON; these turn its values into
// Qt's and back, so tests can state expectations the way the rest of the suite does.
#include "hook/HookJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace HookQt {

inline QJsonValue value(const HookJson& json)
{
    const QJsonArray wrapped = QJsonDocument::fromJson('[' + QByteArray::fromStdString(json.dump()) + ']').array();
    return wrapped.isEmpty() ? QJsonValue() : wrapped.first();
}

inline QJsonObject object(const HookJson& json) { return value(json).toObject(); }

inline HookJson json(const QJsonValue& v)
{
    const QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return HookJson::parse(text.toStdString()).at(0);
}

inline std::optional<HookJson> json(const std::optional<QJsonObject>& v)
{
    return v ? std::optional<HookJson>(json(QJsonValue(*v))) : std::nullopt;
}

inline std::string text(const QString& s) { return s.toStdString(); }
inline std::string text(const QByteArray& s) { return s.toStdString(); }
inline QString qt(const std::string& s) { return QString::fromStdString(s); }

inline std::optional<std::string> text(const std::optional<QString>& s)
{
    return s ? std::optional<std::string>(s->toStdString()) : std::nullopt;
}
inline std::optional<QString> qt(const std::optional<std::string>& s)
{
    return s ? std::optional<QString>(QString::fromStdString(*s)) : std::nullopt;
}

inline QStringList list(const std::vector<std::string>& strings)
{
    QStringList out;
    for (const std::string& s : strings)
        out << QString::fromStdString(s);
    return out;
}

}  // namespace HookQt
