#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What to start for a plug-in: the program found by the runtime check (an
// absolute path), its arguments, the child's whole environment and the
// plug-in folder as working directory.
struct ResolvedEntrypoint {
    QString executable;
    QStringList arguments;
    std::optional<QMap<QString, QString>> environment;
    QString workingDirectory;

    bool operator==(const ResolvedEntrypoint&) const = default;
};
