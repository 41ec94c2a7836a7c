#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of qivlet-keyboard-sim:
//   qivlet-keyboard-sim [--socket PATH] [--name NAME]    serve a simulated keyboard
//   qivlet-keyboard-sim [--socket PATH] lever N | mode N | battery N | frames | state | name NAME
//   qivlet-keyboard-sim [--socket PATH] disconnect
//   qivlet-keyboard-sim [--socket PATH] [--display NAME] key voice|approve|reject|submit
//   qivlet-keyboard-sim [--socket PATH] fault reject CMD [STATUS] | drop CMD|all | disconnect-on CMD | clear
// Command bytes and statuses are hexadecimal (84, 0x84).
struct KeyboardSimCommandLine {
    QString socketPath;         // empty: the default socket
    QString name;               // serving only; empty: the simulator's default
    QString display;            // `key` only: the X display; empty: DISPLAY's
    std::optional<QJsonObject> request;  // a control request; none: serve
    QString error;              // a usage error; nothing else is set then

    static KeyboardSimCommandLine parse(const QStringList& arguments);
    static QString usage();
};
