#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Reads an XML property list (the launch-agent file's format) into Qt values: dict as
// QVariantMap, array as QVariantList, string, integer (qint64), real (double),
// true/false (bool), date (QDateTime) and data (QByteArray). Anything malformed
// reads as nothing.
class PropertyListReader {
public:
    static std::optional<QVariant> parse(const QByteArray& xml);
    static std::optional<QVariant> readFile(const QString& path);
};
