// The roads a user takes beyond the studio and the agent: the plug-in market, the
// cloud account, and the studio standing alone with its sheets (see UserRoadTest.cpp
// for how a road goes).
#include "../cloud/PrivateSessionBus.h"
#include "../plugins/PluginPackageFixture.h"
#include "../plugins/ProcessTable.h"
#include "UserRoad.h"
#include "journey/CloudSignIn.h"
#include "journey/DetachingPlugin.h"
#include "journey/DisplayPicture.h"
#include "journey/EchoPackage.h"

#include "foundation/Paths.h"
#include "support/BackgroundProgram.h"
#include "support/SolidGif.h"
#include "support/StubHttpServer.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using Answer = StubHttpServer::Answer;

// The files under the folder (hidden ones and those in hidden folders too) whose
// bytes hold any of the texts.
QStringList filesHolding(const QString& folder, const QList<QByteArray>& texts)
{
    QStringList holders;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QByteArray& text : texts)
            if (bytes.contains(text))
                holders << file.fileName() + QStringLiteral(" holds ") + QString::fromUtf8(text);
    }
    return holders;
}

// Places the plug-in whose entry leaves a helper that sheds all it inherited (an
// empty environment, a session of its own: `env -i setsid sh -c "sleep 301 & sleep
// 311"`) and runs the echo helper; returns the file of the helpers' sessions.
QString placeDetachingPlugin(DesktopSession& session)
{
    const QString sessions = session.home.file(QStringLiteral("helper-sessions"));
    const QString entry = QStringLiteral(R"(env -i setsid sh -c '%1; sleep 301 & sleep 311' "$0" </dev/null >/dev/null 2>&1 & )"
                                         R"(exec "$1" --methods "$2")")
                              .arg(QLatin1String(ProcessTable::kRecordPid));
    PluginPackageFixture::writeManifest(Paths::pluginsRoot() + QLatin1Char('/') + QLatin1String(DetachingPlugin::folder),
                                        QLatin1String(DetachingPlugin::id), QStringLiteral("1.0.0"), QStringLiteral("/bin/sh"),
                                        {QStringLiteral("host/log")},
                                        {QStringLiteral("-c"), entry, sessions, PluginPackageFixture::helper("plugin-echo"),
                                         QLatin1String(DetachingPlugin::method)});
    session.setVariable(QLatin1String(DetachingPlugin::sessionsVariable), sessions);
    return sessions;
}

}  // namespace

TEST_F(UserRoad, TheEchoPluginsPackageInstallsRunsAnswersAndGoesToTheTrash)
{
    returningUser(session);
    // The package as downloaded: its manifest starts the echo helper declaring one method.
    const QJsonObject manifest{
        {"id", EchoPackage::id}, {"name", EchoPackage::name}, {"version", EchoPackage::version},
        {"entrypoint", QJsonObject{{"command", PluginPackageFixture::helper("plugin-echo")},
                                   {"args", QJsonArray{"--methods", EchoPackage::method}}}},
        {"permissions", QJsonArray{"host/log"}}};
    const QString package = session.home.file(QLatin1String(EchoPackage::file));
    QDir().mkpath(QFileInfo(package).path());
    ASSERT_TRUE(PluginPackageFixture::makeZip(
        package, QStringLiteral("add('plugin.json', r'''%1''')").arg(QString::fromUtf8(QJsonDocument(manifest).toJson()))));

    QDir().mkpath(session.home.file(QLatin1String(EchoPackage::folder)));
    QFile unpacked(session.home.file(QLatin1String(EchoPackage::folder)) + QStringLiteral("/plugin.json"));
    ASSERT_TRUE(unpacked.open(QIODevice::WriteOnly));
    unpacked.write(QJsonDocument(manifest).toJson());
    unpacked.close();

    takeJourney(session, QStringLiteral("plugins"));

    // The plug-in left its folder for the Trash.
    EXPECT_FALSE(QDir(Paths::pluginsRoot()).exists(QLatin1String(EchoPackage::id)));
    const QStringList trashed = filesHolding(session.home.file(QStringLiteral(".local/share/Trash/files")), {EchoPackage::id});
    EXPECT_EQ(trashed.size(), 1) << qPrintable(trashed.join(QLatin1Char('\n')));
}

// A plug-in whose entry leaves a helper that sheds all it inherited: neither a kill -9
// of its reaper nor the program's quit leaves anything of it running (read from
// /proc, here and in the journey).
TEST_F(UserRoad, NothingOfAPluginOutlivesItsKilledReaperOrTheProgram)
{
    returningUser(session);
    const QString sessions = placeDetachingPlugin(session);
    const ProcessTable::SessionsSweep sweep(sessions);

    takeJourney(session, QStringLiteral("plugin-reaper-killed"));

    const QList<qint64> leaders = ProcessTable::pidsIn(sessions);
    EXPECT_EQ(leaders.size(), 2) << "a helper for each run";
    for (const qint64 leader : leaders)
        EXPECT_TRUE(waitUntil([&] { return ProcessTable::inSession(leader).isEmpty(); }))
            << ProcessTable::inSession(leader).size() << " of the helper session " << leader << " run on after the program quit";
}

// The same, the program killed (kill -9) at the end instead of its quit: nothing of
// the plug-in runs on, its reaper neither.
TEST_F(UserRoad, NothingOfAPluginOutlivesItsKilledReaperAndTheKilledProgram)
{
    returningUser(session);
    const QString sessions = placeDetachingPlugin(session);
    const ProcessTable::SessionsSweep sweep(sessions);
    session.setVariable(QLatin1String(DetachingPlugin::killedVariable), QStringLiteral("1"));
    BackgroundProgram program(QStringLiteral("qivlet-journey"), {QStringLiteral("plugin-reaper-killed")}, session.environment());
    ASSERT_TRUE(program.start());
    const QByteArray waits = DetachingPlugin::waitsText;
    ASSERT_TRUE(waitUntil([&] { return program.output().contains(waits) || !program.running(); }, std::chrono::seconds(240)))
        << program.output().right(8000).constData();
    ASSERT_TRUE(program.running()) << program.output().right(8000).constData();
    const QByteArray log = program.output();
    const qint64 reaper = log.mid(log.indexOf(waits) + waits.size()).split('\n').first().trimmed().toLongLong();
    const QList<qint64> leaders = ProcessTable::pidsIn(sessions);
    ASSERT_EQ(leaders.size(), 2) << "a helper for each run";
    ASSERT_FALSE(ProcessTable::inSession(leaders.last()).isEmpty());
    ASSERT_GT(reaper, 0);
    const QStringList faults = DesktopSession::faultsIn(log);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));

    program.signal(SIGKILL);
    for (const qint64 leader : leaders)
        EXPECT_TRUE(waitUntil([&] { return ProcessTable::inSession(leader).isEmpty(); }))
            << ProcessTable::inSession(leader).size() << " of the helper session " << leader << " run on after the program was killed";
    EXPECT_TRUE(waitUntil([&] { return ProcessTable::hasEnded(reaper); })) << "its reaper " << reaper << " runs on";
}

// The live-state file an older build left behind (a fresh "working": true, no
// "sessions", no presence lock, no daemon answering) is nobody's: the island rests.
TEST_F(UserRoad, AnOlderBuildsLiveStateWithNoDaemonLeavesTheIslandAtRest)
{
    returningUser(session);
    takeJourney(session, QStringLiteral("older-daemons-live-state"));
}

TEST_F(UserRoad, SigningInShowsTheProfileAndSigningOutLeavesNoTokenInTheHome)
{
    returningUser(session);
    // The desktop's secret service, keeping its keyrings in the home.
    PrivateSessionBus bus(session.home.path(), true);
    ASSERT_FALSE(bus.address().isEmpty()) << qPrintable(bus.error());
    const QByteArray token = "road-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArray login = "/prod-api/api/v1/auth/login";
    const QByteArray me = "/prod-api/api/v1/auth/users/me";
    StubHttpServer cloud;
    cloud.answer(login, Answer::json(200, R"({"code":0,"data":{"token":")" + token + R"("}})"));
    cloud.answer(me, Answer::json(200, QByteArray(R"({"code":0,"data":{"phone":")") + CloudSignIn::phone
                                           + R"(","used_daily":3,"limit_daily":50}})"));
    session.setVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    session.setVariable(QStringLiteral("NIMBO_TYPELESS_API_BASE"), cloud.baseUrl() + QStringLiteral("/prod-api"));

    takeJourney(session, QStringLiteral("account"));

    ASSERT_EQ(cloud.countFor(login), 1);
    const auto request = [&](const QByteArray& path) {
        for (const StubHttpServer::Request& each : cloud.requests())
            if (each.path() == path)
                return each;
        return StubHttpServer::Request{};
    };
    EXPECT_EQ(QJsonDocument::fromJson(request(login).body).object(),
              (QJsonObject{{"phone", CloudSignIn::phone}, {"password", CloudSignIn::password}}))
        << "the login sent " << request(login).body.constData();
    EXPECT_EQ(request(me).header("Authorization"), "Bearer " + token);
    // Signed out, nothing in the home holds the token, nor the password it was not asked to remember.
    const QStringList holders = filesHolding(session.home.path(), {token, CloudSignIn::password});
    EXPECT_TRUE(holders.isEmpty()) << qPrintable(holders.join(QLatin1Char('\n')));
}

TEST_F(UserRoad, TheStandaloneStudioOpensAndClosesEachOfItsSheets)
{
    returningUser(session);
    const QString picture = session.home.file(QLatin1String(DisplayPicture::file));
    QDir().mkpath(QFileInfo(picture).path());
    ASSERT_TRUE(writeSolidGif(picture, DisplayPicture::frames));
    session.setVariable(QStringLiteral("QIVLET_STUDIO_PRESENTATION"), QStringLiteral("standalone"));
    takeJourney(session, QStringLiteral("standalone-sheets"));
}
