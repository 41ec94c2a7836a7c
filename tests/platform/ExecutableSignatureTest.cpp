/*
 * Changes a file in one property at a time and checks that the identity read from it changes too,
 * while the same inode, size and time give the same identity again. The helpers write content and
 * set times, and must be called in that order, because writing moves the modification time.
 */
#include "platform/Sha256ExecutableSignature.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncating an existing file keeps its inode, so a rewrite can change the size or content
    // while the inode stays the same.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void setModified(const QString& path, timespec when)
{
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

// The identity stays while the file does and changes with its modification time (to
// the nanosecond), its size and its inode, each alone; the hash is the content's.
TEST(Sha256ExecutableSignature, TheFileIdentityChangesWithEveryChangeOfTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("QivletConfig"));
    const timespec when{1'700'000'000, 100};
    write(path, "build one");
    setModified(path, when);
    const Sha256ExecutableSignature signature(path);
    const std::optional<QString> first = signature.fileIdentity();
    ASSERT_TRUE(first);
    EXPECT_EQ(signature.fileIdentity(), first);
    EXPECT_EQ(signature.currentHash(), QStringLiteral("5fddb9545db6e7a5d11471e66b874985c65d63e7292279c5db9eb2917bae2711"));

    setModified(path, {when.tv_sec, when.tv_nsec + 1});
    EXPECT_NE(signature.fileIdentity(), first) << "modification time";

    // Ten bytes instead of nine, with the time then put back, so the size is the one difference
    // left.
    write(path, "build one!");
    setModified(path, when);
    EXPECT_NE(signature.fileIdentity(), first) << "size";

    // Both files exist side by side, so their inodes differ although size and time agree.
    const QString copy = folder.filePath(QStringLiteral("copy"));
    write(copy, "build one");
    setModified(copy, when);
    write(path, "build one");
    setModified(path, when);
    const std::optional<QString> rewritten = signature.fileIdentity();
    EXPECT_EQ(rewritten, first) << "the same inode, size and time";
    // Renaming over the old path puts the copy's inode there without touching its size or
    // modification time.
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_NE(signature.fileIdentity(), first) << "inode";

    EXPECT_FALSE(Sha256ExecutableSignature(folder.filePath(QStringLiteral("missing"))).fileIdentity());
}
