// The daemon against what stands where its live state and presence lock belong:
// it serves, stops on a signal and leaves its own files private and regular.
#include "DaemonProcess.h"
#include "foundation/DaemonPresence.h"
#include "foundation/UnixSocketClient.h"
#include "support/HostileFiles.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <csignal>

#include <gtest/gtest.h>

namespace {

const QString kLiveStateFile = QStringLiteral(".local/state/QivletConfig/current-ide-state.json");

// A regular file of this user's alone.
bool privateRegular(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) == 0600;
}

}  // namespace

TEST(LiveStateHostileFiles, WhatStandsWhereTheDaemonsFilesBelongIsReplacedAndHoldsNobodyUp)
{
    for (const HostileFiles::Kind kind : {HostileFiles::Kind::fifo, HostileFiles::Kind::endlessDevice}) {
        SCOPED_TRACE(HostileFiles::name(kind));
        TempHome home;
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("agent.sock"));
        const QString file = home.file(kLiveStateFile);
        const QString lock = DaemonPresence::lockPath(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        HostileFiles::make(kind, file);
        HostileFiles::make(kind, lock);

        DaemonProcess daemon(socket);
        ASSERT_TRUE(daemon.start()) << "a daemon that never serves: " << daemon.output().constData();
        EXPECT_TRUE(privateRegular(file));
        EXPECT_TRUE(privateRegular(lock));
        EXPECT_EQ(DaemonPresence::look(lock), DaemonPresence::Seen::running);
        EXPECT_TRUE(QJsonDocument::fromJson(home.read(kLiveStateFile)).isObject());

        // Put back while it runs: the next write replaces it, and a stop still stops it.
        ASSERT_EQ(::unlink(QFile::encodeName(file).constData()), 0);
        HostileFiles::make(HostileFiles::Kind::fifo, file);
        ::chmod(QFile::encodeName(file).constData(), 0666);
        EXPECT_TRUE(UnixSocketClient::request(socket, R"({"cmd":"state","value":3,"tool":"codex","session":"s1"})").ok());
        EXPECT_TRUE(UnixSocketClient::request(socket, R"({"cmd":"status"})").ok());
        daemon.signal(SIGTERM);
        EXPECT_EQ(daemon.waitForExit(), 0) << daemon.output().constData();
        EXPECT_TRUE(privateRegular(file)) << "the sessions stay this user's";
        EXPECT_TRUE(QJsonDocument::fromJson(home.read(kLiveStateFile)).object().contains(QStringLiteral("workingTs")));
    }
}
