#pragma once

#include <QList>
#include <QString>

// What /proc tells about a process, for tests that check what a plug-in left running.
namespace ProcessTable {

// Gone, or a zombie waiting for whoever adopted it.
bool hasEnded(qint64 pid);
// Its session id; 0 when it is gone.
qint64 sessionOf(qint64 pid);
// The process ids written to `file`, one a line.
QList<qint64> pidsIn(const QString& file);

}  // namespace ProcessTable
