#include "app/FontFilePages.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/mman.h>

namespace {

bool isFontFile(const QByteArray& path)
{
    const QByteArray lower = path.toLower();
    for (const char* suffix : {".ttf", ".ttc", ".otf", ".otc"})
        if (lower.endsWith(suffix))
            return true;
    return false;
}

}  // namespace

int FontFilePages::release()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    int advised = 0;
    // Read in one go: the advice changes no mapping, but the file is generated as it is read.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // "start-end perms offset dev inode path": only read-only private mappings of a font file.
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype path = line.indexOf('/');
        if (fields.size() < 6 || fields[1] != "r--p" || path < 0 || !isFontFile(line.mid(path).trimmed()))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        bool startRead = false, endRead = false;
        const quintptr start = range.value(0).toULongLong(&startRead, 16);
        const quintptr end = range.value(1).toULongLong(&endRead, 16);
        if (!startRead || !endRead || end <= start)
            continue;
        void* const address = reinterpret_cast<void*>(start);
        const size_t length = end - start;
        if (::madvise(address, length, MADV_DONTNEED) == 0)
            ++advised;
    }
    return advised;
}
