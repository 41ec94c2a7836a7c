#pragma once

#include <QList>
#include <QString>

// What /proc tells about a process, for tests that check what a plug-in left running.
namespace ProcessTable {

// Gone, or a zombie waiting for whoever adopted it.
bool hasEnded(qint64 pid);
// Its session id; 0 when it is gone.
qint64 sessionOf(qint64 pid);
// The living processes of that session, of that process group, or with that parent.
QList<qint64> inSession(qint64 session);
QList<qint64> inGroup(qint64 group);
QList<qint64> childrenOf(qint64 parent);
// Whether it blocks `signal` now, or has a child; false when it is gone. Both read
// one small file, fast enough to watch a process as it starts.
bool blocks(qint64 pid, int signal);
bool hasChildren(qint64 pid);
// Its ids in each PID namespace it is in, the machine's first; empty when it is gone.
QList<qint64> namespacePids(qint64 pid);
// The first line of its user id map ("inside outside count").
QByteArray userMap(qint64 pid);
// The environment it started with, "NAME=value" entries each ended by a NUL byte.
QByteArray environmentOf(qint64 pid);
// Its name as the system keeps it (cut at 15 bytes).
QByteArray nameOf(qint64 pid);
// The process ids written to `file`, one a line. A process names itself there by its
// id on the machine, also from inside a PID namespace, with the shell line `kRecordPid`.
inline constexpr char kRecordPid[] = R"(read -r pid rest </proc/self/stat; echo "$pid" >> "$0")";
QList<qint64> pidsIn(const QString& file);

// Kills what still runs in the sessions whose leaders `file` lists when it goes, so
// that a test that fails leaves nothing of its helpers on the machine.
class SessionsSweep {
public:
    explicit SessionsSweep(QString file) : m_file(std::move(file)) {}
    ~SessionsSweep();
    SessionsSweep(const SessionsSweep&) = delete;
    SessionsSweep& operator=(const SessionsSweep&) = delete;

private:
    QString m_file;
};

}  // namespace ProcessTable
