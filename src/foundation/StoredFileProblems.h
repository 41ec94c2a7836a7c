#pragma once

#include "foundation/StoredFileProblem.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

// Where the stores of a process tell of a file they cannot use, so that the user
// hears of it once, where they look. A problem is told once: a damaged file or value
// once per copy kept, any other once per path until that path is written again. The
// stores report as they find a problem, often before anyone listens, so what was
// told stays readable. Any thread may report; `reported` is emitted on the
// reporting thread.
class StoredFileProblems : public QObject {
    Q_OBJECT
public:
    static StoredFileProblems& shared();

    void report(const StoredFileProblem& problem);
    // The file at `path` was written: a later failure there is told again.
    void solved(const QString& path);
    // What was told so far, oldest first.
    QList<StoredFileProblem> told() const;

signals:
    void reported(const StoredFileProblem& problem);

private:
    mutable QMutex m_mutex;
    QList<StoredFileProblem> m_told;
    QList<QString> m_unsolvedPaths;
};
