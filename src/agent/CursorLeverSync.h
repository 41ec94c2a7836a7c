#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Brings one of Cursor's permission files in line with the lever. Relaxing keeps
// a one-time copy of the user's file (or a marker that there was none) and merges
// the relaxed rules into the file; restoring puts the copy back by rename (or
// removes the file). A relax never happens without its restore record, and both
// run under the lock of the file's folder, so overlapping hooks never lose the
// user's original. Failures are explained on standard error, never to the caller.
class CursorLeverSync {
public:
    struct Config {
        QString typeName;            // prefix of the standard-error lines
        QString targetPath;
        QString markerPath;          // the no-file marker
        QString backupFailure;       // followed by the system's error
        QString writeFailureSuffix;  // after the target path
        QString restoreFailure;      // followed by the system's error
        std::function<void(QJsonObject&)> merge;
    };

    // What is on disk, for the diagnostic records.
    struct Reading {
        bool targetExists = false;
        bool snapshotExists = false;
        bool markerExists = false;
        std::optional<QJsonObject> root;  // the target file when it reads as a JSON object
    };

    explicit CursorLeverSync(Config config);

    const QString& targetPath() const { return m_config.targetPath; }
    QString snapshotPath() const;  // target + ".qivlet.lever0.bak"

    void applyRelaxed() const;
    void restoreIfNeeded() const;
    Reading read() const;

    // Array elements that are strings, in order; anything else gives an empty list.
    static QStringList stringArray(const QJsonValue& value);
    // `entries` appended to `list` in order, each one only when it is not there yet.
    static QStringList withEntries(QStringList list, const QStringList& entries);

private:
    void explain(const QString& text) const;
    Config m_config;
};
