/*
 * Tests reading and append-opening at paths where something other than a regular file may stand,
 * and the reason a refusal carries. Each test reuses one path in a temporary home: something is
 * put there, the call under test runs, and the path is cleared before the next step, so the
 * removals are part of the sequence. The loops over hostile kinds run their call through
 * returnsWithoutWaiting. Missing files, links, an exact-size file, an expired deadline and the
 * mode of a new log are checked directly.
 */
#include "base/RegularFile.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Status = RegularFile::Contents::Status;

constexpr FileBound kBound{1024, "too large for the test"};

}  // namespace

// Whatever stands where a file is read, the read ends at once: only a regular file
// within its bound is read, anything else is refused with its reason.
TEST(RegularFile, OnlyARegularFileWithinItsBoundIsRead)
{
    TempHome home;
    const QString path = home.file("config.toml");
    for (const HostileFiles::Kind kind : HostileFiles::kAll) {
        HostileFiles::make(kind, path, kBound.bytes);
        const RegularFile::Contents read =
            HostileFiles::returnsWithoutWaiting([&] { return RegularFile::read(HostileFiles::native(path), kBound); }, {path});
        EXPECT_EQ(read.status, Status::Refused) << HostileFiles::name(kind);
        // tooLarge is the one kind refused for its size, with the text carried by the caller's
        // bound; the other kinds get the fixed kNotRegular.
        EXPECT_EQ(read.error, kind == HostileFiles::Kind::tooLarge ? kBound.tooLarge : RegularFile::kNotRegular)
            << HostileFiles::name(kind);
        // The two removals below cover both cases: rmdir takes an empty folder, unlink takes the
        // rest, and the one that does not fit fails without effect. The path is then free for the
        // next kind.
        EXPECT_TRUE(read.bytes.empty());
        ::rmdir(HostileFiles::native(path).c_str());
        ::unlink(HostileFiles::native(path).c_str());
    }

    EXPECT_EQ(RegularFile::read(HostileFiles::native(path), kBound).status, Status::Missing);
    ASSERT_EQ(::symlink("nowhere", HostileFiles::native(path).c_str()), 0);
    EXPECT_EQ(RegularFile::read(HostileFiles::native(path), kBound).status, Status::Missing) << "a dangling link";
    ::unlink(HostileFiles::native(path).c_str());

    // 1024 bytes against a bound of 1024: the bound itself is still allowed.
    const QByteArray exact(static_cast<qsizetype>(kBound.bytes), 'x');
    home.write("config.toml", exact);
    const RegularFile::Contents read = RegularFile::read(HostileFiles::native(path), kBound);
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.bytes, exact.toStdString());
    ASSERT_EQ(::symlink("config.toml", HostileFiles::native(home.file("link.toml")).c_str()), 0);
    EXPECT_EQ(RegularFile::read(HostileFiles::native(home.file("link.toml")), kBound).bytes, exact.toStdString()) << "a link is followed";

    // A deadline of now has passed by the time the read checks it. The same path was read with Ok
    // above, so time alone explains the refusal.
    const RegularFile::Contents late = RegularFile::read(HostileFiles::native(path), kBound, RegularFile::Clock::now());
    EXPECT_EQ(late.status, Status::Refused);
    EXPECT_EQ(late.error, RegularFile::kOutOfTime);
}

// A log is appended to only when it is a regular file; a FIFO there, with or
// without a reader, never holds the writer up.
TEST(RegularFile, AppendingTakesOnlyARegularFile)
{
    TempHome home;
    const QString path = home.file("hook.log");
    for (const HostileFiles::Kind kind : {HostileFiles::Kind::fifo, HostileFiles::Kind::endlessDevice, HostileFiles::Kind::folder}) {
        HostileFiles::make(kind, path);
        const RegularFile::Opened opened =
            HostileFiles::returnsWithoutWaiting([&] { return RegularFile::openForAppending(HostileFiles::native(path)); }, {path});
        EXPECT_FALSE(opened) << HostileFiles::name(kind);
        EXPECT_EQ(opened.error, RegularFile::kNotRegular) << HostileFiles::name(kind);
        ::rmdir(HostileFiles::native(path).c_str());
        ::unlink(HostileFiles::native(path).c_str());
    }

    HostileFiles::make(HostileFiles::Kind::fifo, path);
    // O_NONBLOCK lets the read end open with no writer present. With a reader in place, a
    // non-blocking open for writing no longer fails with ENXIO, so the refusal has to come from
    // the file's type.
    const int reader = ::open(HostileFiles::native(path).c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(RegularFile::openForAppending(HostileFiles::native(path))) << "a FIFO with a reader";
    ::close(reader);
    ::unlink(HostileFiles::native(path).c_str());

    const RegularFile::Opened created = RegularFile::openForAppending(HostileFiles::native(path));
    ASSERT_TRUE(created);
    struct stat st {};
    ASSERT_EQ(::fstat(created.fd.get(), &st), 0);
    // 07777 drops the file type bits but keeps setuid, setgid and sticky, so the new log must have
    // exactly read and write for its owner.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    ASSERT_EQ(::symlink("hook.log", HostileFiles::native(home.file("link.log")).c_str()), 0);
    EXPECT_TRUE(RegularFile::openForAppending(HostileFiles::native(home.file("link.log"))));
    EXPECT_FALSE(RegularFile::openForAppending(HostileFiles::native(home.file("link.log")), true)) << "noFollow refuses the link";
}
