#include "app/ProgramFilePages.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <sys/mman.h>

namespace {

struct Mapping {
    quintptr start = 0;
    quintptr end = 0;
    bool picked = false;
    // Pages of its own (written after the file was mapped): never given back.
    bool written = false;
};

// "start-end perms offset dev inode path" of a private mapping that cannot be written.
bool readHeader(const QByteArray& line, const std::function<bool(QByteArrayView)>& owns, Mapping* mapping)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    const qsizetype path = line.indexOf('/');
    if (fields.size() < 6 || path < 0)
        return false;
    const QList<QByteArray> range = fields[0].split('-');
    bool startRead = false, endRead = false;
    mapping->start = range.value(0).toULongLong(&startRead, 16);
    mapping->end = range.value(1).toULongLong(&endRead, 16);
    const QByteArray& perms = fields[1];
    mapping->picked = startRead && endRead && mapping->end > mapping->start && (perms == "r--p" || perms == "r-xp")
                      && owns(QByteArrayView(line).sliced(path).trimmed());
    mapping->written = false;
    return true;
}

int giveBack(const Mapping& mapping)
{
    if (!mapping.picked || mapping.written)
        return 0;
    return ::madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED) == 0 ? 1 : 0;
}

}  // namespace

int ProgramFilePages::release(const std::function<bool(QByteArrayView path)>& owns)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return 0;
    int advised = 0;
    // Read in one go: the advice changes no mapping, but the file is generated as it is read.
    Mapping mapping;
    bool inMapping = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash) {
            if (inMapping)
                advised += giveBack(mapping);
            Mapping next;
            inMapping = readHeader(line, owns, &next);
            mapping = next;
        } else if (inMapping && line.startsWith("Anonymous:")) {
            // A page copied on write (relocations) would go back to the file's bytes.
            if (line.sliced(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLong() != 0)
                mapping.written = true;
        }
    }
    if (inMapping)
        advised += giveBack(mapping);
    return advised;
}

int ProgramFilePages::release()
{
    const QByteArray executable = QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    const QByteArray libraries =
        QFile::encodeName(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"))) + '/';
    if (executable.isEmpty())
        return 0;
    return release([&](QByteArrayView path) { return path == executable || path.startsWith(libraries); });
}
