#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// One request read from a daemon connection: a JSON object naming its command in
// the string member "cmd", or a bare decimal light state 0..255. Anything else is
// ignored.
struct DaemonRequest {
    enum class Kind { Ignored, Command, LightState };

    // What one read takes from a connection.
    static constexpr qsizetype kMaxBytes = 1024;

    Kind kind = Kind::Ignored;
    QString command;      // Command
    QJsonObject object;   // Command: the whole request
    quint8 lightState = 0;  // LightState

    // `bytes` as read (at most kMaxBytes); invalid UTF-8 counts as empty.
    static DaemonRequest parse(const QByteArray& bytes);
};
