#include "app/ProgramFilePages.h"

#include "MappedResidence.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace programfilepages {

constexpr size_t kBytes = 256 * 1024;

// A file of kBytes mapped private and read-only, every page read; `written` maps it
// writable first and changes every page, as the loader does to relocated tables,
// before it turns read-only.
struct MappedFile {
    MappedFile(const QString& path, bool written) : path(QFile::encodeName(path))
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(qsizetype(kBytes), 'f')) != qint64(kBytes))
            return;
        file.close();
        const int fd = ::open(this->path.constData(), written ? O_RDWR : O_RDONLY);
        void* const mapped = ::mmap(nullptr, kBytes, written ? PROT_READ | PROT_WRITE : PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED)
            return;
        data = static_cast<unsigned char*>(mapped);
        for (size_t i = 0; i < kBytes; i += 4096) {
            if (written)
                data[i] = 'w';
            (void)*static_cast<const volatile unsigned char*>(data + i);
        }
        if (written)
            ::mprotect(data, kBytes, PROT_READ);
    }
    ~MappedFile()
    {
        if (data)
            ::munmap(data, kBytes);
    }
    QByteArray pageStarts() const
    {
        QByteArray read;
        for (size_t i = 0; i < kBytes; i += 4096)
            read += char(data[i]);
        return read;
    }

    QByteArray path;
    unsigned char* data = nullptr;
};

}  // namespace programfilepages

// Only the files picked, and of those only the mappings that hold nothing but the
// file's bytes: a page the program wrote is its own and would read back as the file's.
TEST(ProgramFilePages, ThePickedFilesCleanMappingsGiveBackTheirPagesWrittenOnesAndOtherFilesKeepTheirs)
{
    // By name: the unity build puts other tests' helpers of the same names beside these.
    using programfilepages::kBytes, programfilepages::MappedFile;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const MappedFile code(dir.filePath(QStringLiteral("libqivlet-code.so")), false);
    const MappedFile relocated(dir.filePath(QStringLiteral("libqivlet-relocated.so")), true);
    const MappedFile other(dir.filePath(QStringLiteral("other.so")), false);
    ASSERT_TRUE(code.data && relocated.data && other.data);
    const QByteArray written = relocated.pageStarts();
    ASSERT_EQ(written, QByteArray(int(kBytes / 4096), 'w'));

    const int advised = ProgramFilePages::release(
        [&](QByteArrayView path) { return path == code.path || path == relocated.path; });

    EXPECT_EQ(advised, 1);
    EXPECT_EQ(mappedRssKb(code.data), 0) << "the picked file's clean pages are given back";
    EXPECT_EQ(code.pageStarts(), QByteArray(int(kBytes / 4096), 'f')) << "and read back as the file's";
    EXPECT_EQ(mappedRssKb(relocated.data), long(kBytes / 1024)) << "a mapping the program wrote keeps its pages";
    EXPECT_EQ(relocated.pageStarts(), written);
    EXPECT_EQ(mappedRssKb(other.data), long(kBytes / 1024)) << "a file not picked keeps its pages";
}

// The running program's own executable is found among its mappings.
TEST(ProgramFilePages, TheRunningProgramsExecutableIsAmongItsFiles)
{
    EXPECT_GE(ProgramFilePages::release(), 1);
}
