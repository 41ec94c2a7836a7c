/*
 * Decides which problems are news: copies set aside are compared as whole problems, others by path
 * alone until solved() clears that path.
 */
#include "foundation/StoredFileProblems.h"

StoredFileProblems& StoredFileProblems::shared()
{
    static StoredFileProblems instance;
    return instance;
}

void StoredFileProblems::report(const StoredFileProblem& problem)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (problem.kind == StoredFileProblem::Kind::movedAside || problem.kind == StoredFileProblem::Kind::valueSetAside) {
            if (m_told.contains(problem))
                return;
        } else {
            if (m_unsolvedPaths.contains(problem.path))
                return;
            m_unsolvedPaths.append(problem.path);
        }
        m_told.append(problem);
    }
    // Emitted after the lock is released: a directly connected slot may call told() or report(),
    // which take the same non-recursive mutex.
    emit reported(problem);
}

void StoredFileProblems::solved(const QString& path)
{
    const QMutexLocker lock(&m_mutex);
    m_unsolvedPaths.removeAll(path);
}

QList<StoredFileProblem> StoredFileProblems::told() const
{
    const QMutexLocker lock(&m_mutex);
    return m_told;
}
