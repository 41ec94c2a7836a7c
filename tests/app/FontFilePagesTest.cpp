/*
 * Checks that releasing font pages empties the resident memory of a mapped font, spares another
 * mapped file, and leaves the font readable with the same content. Both files get equal bytes and
 * size and have all their pages read, so only their names set them apart.
 */
#include "app/FontFilePages.h"

#include "MappedResidence.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>


namespace {

constexpr size_t kBytes = 1 << 20;
constexpr size_t kStride = 64 * 1024;

// A file of kBytes mapped read-only and private, as the text engine maps a font, every page read.
struct MappedFile {
    explicit MappedFile(const QString& path)
    {
        QByteArray bytes(qsizetype(kBytes), '\0');
        // The pattern repeats every 251 bytes and so does not line up with the pages: page 0
        // starts with 0, page 1 with 4096 * 7 % 251 = 58.
        for (size_t i = 0; i < kBytes; ++i)
            bytes[qsizetype(i)] = char(i * 7 % 251);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != qint64(kBytes))
            return;
        file.close();
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        // A mapping outlives its descriptor, which is why the descriptor is not kept.
        void* const mapped = ::mmap(nullptr, kBytes, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED)
            return;
        data = static_cast<const unsigned char*>(mapped);
        // The volatile read cannot be optimised away, so each of the 256 pages of 4096 bytes is
        // really brought in.
        for (size_t i = 0; i < kBytes; i += 4096)
            (void)*static_cast<const volatile unsigned char*>(data + i);
        sparseSum = sparseRead();
    }
    ~MappedFile()
    {
        if (data)
            ::munmap(const_cast<unsigned char*>(data), kBytes);
    }
    // One byte of every 64 KiB, as reads of glyphs spread through a large font.
    unsigned sparseRead() const
    {
        unsigned read = 0;
        for (size_t i = 0; i < kBytes; i += kStride)
            read += data[i];
        return read;
    }

    // Stays null when writing or mapping failed; the destructor then unmaps nothing and the test
    // stops at its assertion.
    const unsigned char* data = nullptr;
    unsigned sparseSum = 0;
};

}  // namespace

TEST(FontFilePages, AFontFileMappingGivesBackItsPagesAndReadsTheSameAfterwardsOtherFilesKeepTheirs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const MappedFile font(dir.filePath(QStringLiteral("NotoSansCJK-Regular.ttc")));
    const MappedFile other(dir.filePath(QStringLiteral("table.bin")));
    ASSERT_TRUE(font.data && other.data);
    // Without resident pages before the release, the 0 measured afterwards would prove nothing.
    ASSERT_GT(mappedRssKb(font.data), 0);

    EXPECT_GE(FontFilePages::release(), 1);

    // Measured before sparseRead(), which brings pages in again.
    EXPECT_EQ(mappedRssKb(font.data), 0) << "the font's pages are given back";
    EXPECT_EQ(mappedRssKb(other.data), long(kBytes / 1024)) << "a file that is no font keeps its pages";
    EXPECT_EQ(font.sparseRead(), font.sparseSum) << "what is read again is the file's";
}
