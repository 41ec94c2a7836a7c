#include "ProcessTable.h"

#include <QFile>

namespace {

// The fields after "pid (comm)", where comm may hold anything.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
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

QList<qint64> pidsIn(const QString& file)
{
    QFile list(file);
    QList<qint64> pids;
    if (!list.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray& line : list.readAll().split('\n'))
        if (const qint64 pid = line.trimmed().toLongLong(); pid > 0)
            pids.append(pid);
    return pids;
}

}  // namespace ProcessTable
