#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary folder of stand-in programs for a search path: each one appends a
// line of its name and arguments to the folder's record, then exits with the
// given code (after a pause, if given).
class StubProgramFolder {
public:
    StubProgramFolder();

    QString path() const { return m_dir.path(); }
    // Writes an executable `name`; an earlier one of that name is replaced.
    void add(const QString& name, int exitCode = 0, double pauseSeconds = 0);
    // The lines recorded so far, in order ("gnome-control-center bluetooth").
    QStringList calls() const;

private:
    QTemporaryDir m_dir;
};
