#include "base/BoundedLog.h"
#include "base/RegularFile.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"

#include <QFile>

#include <cstdio>

#include <gtest/gtest.h>

// A log never grows past its bound: a line that would take it past moves what it
// holds to "<log>.1", replacing the one there, and the latest lines are all kept.
TEST(BoundedLog, ALineThatWouldPassTheBoundStartsTheLogAnew)
{
    TempHome home;
    const std::string path = HostileFiles::native(home.file("diagnostics/permission-request.log"));
    BoundedLog log(path, {20, false});
    ASSERT_TRUE(log.isOpen()) << log.error();
    for (const char* line : {"one 1", "two 2", "three 3", "four 4", "five 5"})
        ASSERT_TRUE(log.append(line)) << line;
    EXPECT_EQ(home.read("diagnostics/permission-request.log.1"), "one 1\ntwo 2\nthree 3\n");
    EXPECT_EQ(home.read("diagnostics/permission-request.log"), "four 4\nfive 5\n");

    // Another process moved it aside meanwhile: this one follows to the new log.
    ASSERT_EQ(std::rename(path.c_str(), BoundedLog::previousPath(path).c_str()), 0);
    ASSERT_TRUE(BoundedLog::appendOnce(path, "six 6", {20, false}));
    ASSERT_TRUE(log.append("seven 7"));
    EXPECT_EQ(home.read("diagnostics/permission-request.log"), "six 6\nseven 7\n");
    EXPECT_EQ(home.read("diagnostics/permission-request.log.1"), "four 4\nfive 5\n");

    // A line longer than the bound still goes out, alone.
    ASSERT_TRUE(log.append(std::string(30, 'x')));
    EXPECT_EQ(home.read("diagnostics/permission-request.log"), QByteArray(30, 'x') + "\n");
    EXPECT_EQ(home.read("diagnostics/permission-request.log.1"), "six 6\nseven 7\n");
}

TEST(BoundedLog, WhatIsNoRegularFileTakesNoLine)
{
    TempHome home;
    const QString path = home.file("permission-request.log");
    for (const HostileFiles::Kind kind : {HostileFiles::Kind::fifo, HostileFiles::Kind::endlessDevice, HostileFiles::Kind::folder}) {
        HostileFiles::make(kind, path);
        std::string error;
        EXPECT_FALSE(HostileFiles::returnsWithoutWaiting(
            [&] { return BoundedLog::appendOnce(HostileFiles::native(path), "line", {}, &error); }, {path}))
            << HostileFiles::name(kind);
        EXPECT_EQ(error, RegularFile::kNotRegular) << HostileFiles::name(kind);
        ::rmdir(HostileFiles::native(path).c_str());
        ::unlink(HostileFiles::native(path).c_str());
    }
    EXPECT_TRUE(BoundedLog::appendOnce(HostileFiles::native(path), "line", {100, true}));
    EXPECT_EQ(home.read("permission-request.log"), "line\n");
}
