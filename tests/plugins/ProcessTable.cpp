/*
 * Reads /proc afresh on each call, so every result is a snapshot that may already be out of date.
 * Session, group and parent lookups share one parser of the stat file and one scan of the numeric
 * /proc entries. A file that can't be opened gives an empty, zero or false result, except that
 * hasEnded then says true.
 */
#include "ProcessTable.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace {

// The fields after "pid (comm)", where comm may hold anything.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // Cutting at the last ')' keeps a name with spaces or parentheses from shifting the fields:
    // "42 (a) b) S 1 40 41" gives S, 1, 40, 41, which are state, parent, group and session.
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

// The living processes whose field at `index` (after the state's) is `value`.
QList<qint64> whereField(int index, qint64 value)
{
    QList<qint64> found;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        const QList<QByteArray> fields = number ? statFields(pid) : QList<QByteArray>();
        // The size is checked first because a process can vanish between the listing and the read,
        // leaving no fields to index.
        if (fields.size() > index && fields[0] != "Z" && fields[index].toLongLong() == value)
            found.append(pid);
    }
    return found;
}

}  // namespace

namespace ProcessTable {

bool hasEnded(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.isEmpty() || fields[0] == "Z";
}

qint64 sessionOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 3 ? fields[3].toLongLong() : 0;
}

QList<qint64> inSession(qint64 session) { return whereField(3, session); }

QList<qint64> inGroup(qint64 group) { return whereField(2, group); }

QList<qint64> childrenOf(qint64 parent) { return whereField(1, parent); }

bool blocks(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The mask is hexadecimal with signal 1 in bit 0, so SIGTERM (15) tests bit 14, 0x4000;
    // `signal` must be at least 1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigBlk:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

bool hasChildren(qint64 pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    return children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty();
}

QList<qint64> namespacePids(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    QList<qint64> pids;
    if (!status.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("NSpid:"))
            for (const QByteArray& field : line.mid(6).simplified().split(' '))
                pids.append(field.toLongLong());
    return pids;
}

QByteArray userMap(qint64 pid)
{
    QFile map(QStringLiteral("/proc/%1/uid_map").arg(pid));
    return map.open(QIODevice::ReadOnly) ? map.readLine().simplified() : QByteArray();
}

QByteArray environmentOf(qint64 pid)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    return environment.open(QIODevice::ReadOnly) ? environment.readAll() : QByteArray();
}

QByteArray nameOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

QList<qint64> pidsIn(const QString& file)
{
    QFile list(file);
    QList<qint64> pids;
    if (!list.open(QIODevice::ReadOnly))
        return pids;
    // Blank or non-numeric lines convert to 0 and are dropped, as is the empty piece after the
    // last line feed.
    for (const QByteArray& line : list.readAll().split('\n'))
        if (const qint64 pid = line.trimmed().toLongLong(); pid > 0)
            pids.append(pid);
    return pids;
}

SessionsSweep::~SessionsSweep()
{
    // The list is read only now, so ids written during the object's life count. Going by session
    // also reaches processes whose leader has already exited.
    for (const qint64 session : pidsIn(m_file))
        for (const qint64 pid : inSession(session))
            ::kill(pid_t(pid), SIGKILL);
}

}  // namespace ProcessTable
