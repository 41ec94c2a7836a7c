#pragma once

#include <QByteArray>
#include <QFile>

// Resident KiB of this process's mapping that starts at `data` (smaps' Rss); -1 when
// there is none.
inline long mappedRssKb(const void* data)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const quintptr at = reinterpret_cast<quintptr>(data);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        if (dash > 0 && line.indexOf(' ') > dash) {
            bool ok = false;
            const quintptr start = line.left(dash).toULongLong(&ok, 16);
            inside = ok && start == at;
        } else if (inside && line.startsWith("Rss:")) {
            return line.mid(4).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}
