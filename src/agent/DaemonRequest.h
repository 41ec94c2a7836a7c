#pragma once

#include "agent/ProcessStat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

// One request read from a daemon connection: a JSON object naming its command in
// the string member "cmd", or a bare decimal light state 0..255. Several lines,
// each a request, are Several: a connection carries one request, and is told so.
// Anything else is ignored.
struct DaemonRequest {
    enum class Kind { Ignored, Command, LightState, Several };

    // What one read takes from a connection.
    static constexpr qsizetype kMaxBytes = 1024;

    Kind kind = Kind::Ignored;
    QString command;      // Command
    QJsonObject object;   // Command: the whole request
    quint8 lightState = 0;  // LightState
    int count = 0;          // Several: how many lines were read
    // The process that ran the hook that sent it (ToolProcess::behind its connection's
    // peer), for a request read from a connection that names a tool; whether that is the
    // tool is ToolProcess::runs()'s to tell.
    std::optional<ProcessStat> hookRunner;

    // `bytes` as read (at most kMaxBytes); invalid UTF-8 counts as empty.
    static DaemonRequest parse(const QByteArray& bytes);

    // The command of a request in the plain form that hooks send: one flat JSON
    // object of ASCII keys without escapes, whose values are such strings,
    // integers of up to 15 digits, true, false or null, with exactly one "cmd"
    // (a string). parse() reads such a request as a command of that name; for
    // anything else this gives nothing and only parse() can tell. Cheap: it
    // allocates nothing and touches no JSON machinery.
    static std::optional<QByteArrayView> plainCommand(QByteArrayView bytes);
};
