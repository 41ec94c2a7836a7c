/*
 * Loads real helper processes through a PluginManager from a temporary plug-in folder and checks
 * which plug-ins run, which failures are recorded and what is left after an unload, exit or
 * reload. PluginRoot writes the manifests, and the fixture's helpers turn the manager's callbacks
 * into blocking calls by running the event loop until the callback has come. Two clocks are
 * involved: the processes run in real time, while the manager's time-outs follow a ManualScheduler
 * that moves when a wait helper advances it. A test therefore picks the helper that moves the
 * clock or the one that holds it still, depending on whether a time-out may happen.
 */
#include "plugins/PluginManager.h"

#include "StderrCapture.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "platform/FakeKeyObserver.h"
#include "plugins/HostHotkeyRegistry.h"
#include "support/BuiltProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// A plug-in root with folders written on demand.
class PluginRoot {
public:
    QString path() const { return m_dir.path(); }
    // Writes a manifest into the folder and returns the folder's path. Folder and id are
    // independent, so two folders can claim the same id. Adding to an existing folder replaces its
    // manifest.
    QString add(const QString& folder, const QString& id, const QString& command, QStringList permissions = {"host/log"})
    {
        QDir(m_dir.path()).mkpath(folder);
        const QJsonObject manifest{{"id", id}, {"name", "Test"}, {"version", "1.0.0"},
                                   {"entrypoint", QJsonObject{{"command", command}, {"args", QJsonArray()}}},
                                   {"permissions", QJsonArray::fromStringList(permissions)}};
        QFile file(m_dir.filePath(folder + "/plugin.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(manifest).toJson());
        return m_dir.filePath(folder);
    }
    void remove(const QString& folder) { QDir(m_dir.filePath(folder)).removeRecursively(); }

private:
    QTemporaryDir m_dir;
};

class PluginManagerTest : public ::testing::Test {
protected:
    HostAppInfo info{"dev.qivlet.test", "1.0.0", "7", "linux"};
    ManualScheduler scheduler;
    PluginRoot root;

    // Runs events, moving the manual clock along so that time-outs and stop steps
    // happen. The clock moves about as fast as the wait itself.
    bool waitFor(const std::function<bool()>& condition)
    {
        // Each check of the condition moves the manual clock by 10 ms. The 30000 ms limit is real
        // time and merely ends a test that hangs.
        return QTest::qWaitFor([&] {
            scheduler.advance(10ms);
            return condition();
        }, 30000);
    }
    // Runs events until the condition holds with the clock standing still (timers
    // that are due still fire): where nothing is to time out, a plug-in that starts
    // slowly on a loaded machine cannot miss its initialize time-out.
    bool waitForWithoutTime(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor([&] {
            scheduler.runDue();
            return condition();
        }, 30000);
    }
    // Returns how many plug-ins this call started, or -1 when the manager did not report in time.
    // Pass clockMoves as false when none of the plug-ins is meant to time out.
    int loadAll(PluginManager& manager, QSet<QString> excluding = {}, bool clockMoves = true)
    {
        std::optional<int> count;
        manager.loadAll(excluding, [&](int n) { count = n; });
        const auto loaded = [&] { return count.has_value(); };
        EXPECT_TRUE(clockMoves ? waitFor(loaded) : waitForWithoutTime(loaded));
        return count.value_or(-1);
    }
    // Returns the error of the load, or nothing when it succeeded. The separate flag is needed
    // because an empty error is a valid outcome and cannot mean "still waiting".
    std::optional<QString> load(PluginManager& manager, const PluginManifest& manifest)
    {
        bool finished = false;
        std::optional<QString> error;
        manager.load(manifest, [&](std::optional<QString> e) { error = e; finished = true; });
        EXPECT_TRUE(waitFor([&] { return finished; }));
        return error;
    }
    // Waits for the manager to finish its shut-down, which needs the moving clock because the
    // steps for stopping a process are timed.
    void unloadAll(PluginManager& manager)
    {
        bool finished = false;
        manager.unloadAll([&] { finished = true; });
        EXPECT_TRUE(waitFor([&] { return finished; }));
    }
};

}  // namespace

TEST_F(PluginManagerTest, DiscoveryRecordsBrokenAndDuplicateFoldersAndLoadAllStartsTheRest)
{
    const QString first = root.add("a", "dev.test.echo", BuiltProgram::helper("plugin-echo"));
    const QString duplicate = root.add("b", "dev.test.echo", BuiltProgram::helper("plugin-echo"));
    root.add("disabled", "dev.test.off", BuiltProgram::helper("plugin-echo"));
    // This folder holds a valid manifest with an id of its own. Once renamed with a leading dot it
    // must be passed over silently, neither started nor listed as a failure.
    root.add("hidden", "dev.test.echo2", BuiltProgram::helper("plugin-echo"));
    QDir(root.path()).rename("hidden", ".installing-x");
    QDir(root.path()).mkpath("empty");
    // A plain file in the root is no plug-in folder and must not be recorded as a broken one.
    QFile(root.path() + "/file.txt").open(QIODevice::WriteOnly);

    PluginManager manager(root.path(), info, scheduler);
    StderrCapture err;
    // Of the five folders one is started: one is excluded, one is hidden, one has no manifest and
    // one repeats an id.
    EXPECT_EQ(loadAll(manager, {"dev.test.off"}, false), 1);
    ASSERT_TRUE(manager.plugin("dev.test.echo"));
    EXPECT_FALSE(manager.plugin("dev.test.off"));
    // Whichever of the two folders was listed first keeps the id.
    const QString kept = manager.plugin("dev.test.echo")->manifest.directory;
    const QString other = kept == first ? duplicate : first;
    // The empty folder's failure has no id, because there was no manifest to read one from. The
    // duplicate was readable and is recorded under the id it claimed.
    const QList<PluginLoadFailure> expected{
        {std::nullopt, root.path() + "/empty", "Plugin manifest not found: " + root.path() + "/empty/plugin.json"},
        {"dev.test.echo", other, "Duplicate plugin id: dev.test.echo"}};
    EXPECT_EQ(manager.failures().size(), 2);
    for (const PluginLoadFailure& failure : expected)
        EXPECT_TRUE(manager.failures().contains(failure)) << failure.error.toStdString();
    EXPECT_TRUE(err.text().contains("[PluginManager] skip empty: Plugin manifest not found: "));

    // A second discovery adds no copies; loadAll starts with an empty list.
    manager.discover();
    EXPECT_EQ(manager.failures().size(), 2);
    root.remove("empty");
    EXPECT_EQ(loadAll(manager, {"dev.test.off"}, false), 0);  // already loaded: not counted again
    // The removed folder's failure has gone with the fresh list. The duplicate is found again,
    // although the plug-in holding the id was already loaded.
    EXPECT_EQ(manager.failures().size(), 1);
    EXPECT_EQ(manager.failure("dev.test.echo")->error, "Duplicate plugin id: dev.test.echo");
    unloadAll(manager);
    EXPECT_TRUE(manager.allLoaded().isEmpty());
}

TEST_F(PluginManagerTest, RefusedLoadsStartNoProcess)
{
    PluginManager manager(root.path(), info, scheduler);
    // Reading a manifest with unknown permissions succeeds; it is the manager that refuses it. The
    // names are given as zeta, alpha and reported in sorted order.
    PluginManifest manifest = PluginManifest::load(root.add("p", "dev.test.p", BuiltProgram::helper("plugin-echo"), {"host/zeta", "host/alpha"}));
    EXPECT_EQ(load(manager, manifest), "Invalid plugin manifest: unsupported permissions: host/alpha, host/zeta");
    manifest.entrypoint.command = "no-such-program-here";
    // The permissions are checked before the program, so they are cleared to let the load get as
    // far as the missing command.
    manifest.permissions = {};
    EXPECT_EQ(load(manager, manifest), "Plugin runtime is unavailable: no-such-program-here (install it or use an absolute executable path)");
    EXPECT_TRUE(manager.allLoaded().isEmpty());
    // A refused load must not leave its id marked as loading, or a later attempt with a corrected
    // manifest would be turned away.
    EXPECT_FALSE(manager.isLoading("dev.test.p"));
}

TEST_F(PluginManagerTest, SilentPluginTimesOutAndTheNextOneStillLoads)
{
    root.add("a-silent", "dev.test.silent", BuiltProgram::helper("plugin-silent"));
    root.add("b-echo", "dev.test.echo", BuiltProgram::helper("plugin-echo"));
    PluginManager manager(root.path(), info, scheduler);
    StderrCapture err;
    // The moving clock is essential here, since the silent plug-in's load ends by a time-out. The
    // result counts successes alone: 1 of 2.
    EXPECT_EQ(loadAll(manager), 1);
    EXPECT_TRUE(manager.plugin("dev.test.echo"));
    ASSERT_TRUE(manager.failure("dev.test.silent"));
    EXPECT_TRUE(err.text().contains("[PluginManager] load dev.test.silent failed: "));
    unloadAll(manager);
}

TEST_F(PluginManagerTest, ASecondLoadOfALoadingIdStartsNothing)
{
    PluginManager manager(root.path(), info, scheduler);
    const PluginManifest manifest = PluginManifest::load(root.add("e", "dev.test.echo", BuiltProgram::helper("plugin-echo")));
    std::optional<QString> second;
    bool firstDone = false;
    manager.load(manifest, [&](std::optional<QString> e) { firstDone = !e; });
    // No events run between the two calls, so the first load is certainly unfinished. The refusal
    // is delivered inside the call itself, which is why it can be compared without waiting. "none"
    // would stand for a load reported as successful.
    manager.load(manifest, [&](std::optional<QString> e) { second = e.value_or("none"); });
    EXPECT_EQ(second, "Plugin is already loading: dev.test.echo");
    ASSERT_TRUE(waitFor([&] { return firstDone; }));
    // Loading an id that already runs reports success and keeps the one copy.
    EXPECT_EQ(load(manager, manifest), std::nullopt);  // loaded: nothing changes
    EXPECT_EQ(manager.allLoaded().size(), 1);
    unloadAll(manager);
}

TEST_F(PluginManagerTest, ExitOfALoadedPluginIsAFailureButAnUnloadIsNot)
{
    root.add("e", "dev.test.echo", BuiltProgram::helper("plugin-echo"));
    PluginManager manager(root.path(), info, scheduler);
    QSignalSpy posted(&NotificationCenter::defaultCenter(), &NotificationCenter::posted);
    ASSERT_EQ(loadAll(manager), 1);
    // Makes the helper end by itself with status 3, which the manager must record, in contrast to
    // the unload it requests itself further down.
    manager.plugin("dev.test.echo")->host->client()->notify("echo/exit", JSONValue(3));
    ASSERT_TRUE(waitFor([&] { return !manager.plugin("dev.test.echo"); }));
    EXPECT_EQ(manager.failure("dev.test.echo")->error, "Plugin process exited with status 3");
    EXPECT_TRUE(waitFor([&] { return !posted.isEmpty(); }));
    EXPECT_EQ(posted.first().first().toString(), "dev.qivlet.pluginRuntimeDidChange");

    // The second round starts the same id again with an emptied failure list, so whatever is
    // listed at the end comes from the unload.
    ASSERT_EQ(loadAll(manager), 1);
    bool unloaded = false;
    manager.unload("dev.test.echo", [&] { unloaded = true; });
    ASSERT_TRUE(waitFor([&] { return unloaded; }));
    // Gives a late exit report 50 ms of real time to arrive; checking at once could miss a failure
    // recorded a moment later.
    QTest::qWait(50);
    EXPECT_TRUE(manager.failures().isEmpty());
}

TEST_F(PluginManagerTest, UnloadAndAnExitRemoveThePluginsHotkeys)
{
    // The default manifest grants host/log alone, so the registration has to be permitted
    // explicitly or the host would refuse it.
    root.add("e", "dev.test.echo", BuiltProgram::helper("plugin-echo"), {"host/registerGlobalHotkey"});
    FakeKeyObserver observer;
    HostHotkeyRegistry hotkeys(observer);
    PluginManager manager(root.path(), info, scheduler, nullptr, PluginHostServices{{}, nullptr, nullptr, &hotkeys});
    // A complete request in the form a plug-in sends. The helper is told to send it to the host,
    // so the hotkey is registered over the same path as a real plug-in's.
    const QJsonObject request{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "host/registerGlobalHotkey"},
                              {"params", QJsonObject{{"hotkey", "cmd+k"}, {"callbackMethod", "callback/k"}}}};
    // Leaves the plug-in loaded with one hotkey. It expects none to be registered beforehand, so
    // the second use also relies on the first clean-up having worked.
    auto registerOne = [&] {
        ASSERT_EQ(loadAll(manager), 1);
        manager.plugin("dev.test.echo")->host->client()->notify("echo/send", JSONValue::fromQJson(request));
        ASSERT_TRUE(waitFor([&] { return hotkeys.count() == 1; }));
    };

    registerOne();
    manager.unload("dev.test.echo");
    EXPECT_TRUE(waitFor([&] { return hotkeys.count() == 0; }));

    registerOne();
    // Here nobody calls unload: the process ends by itself, and the manager has to notice that and
    // remove the hotkey.
    manager.plugin("dev.test.echo")->host->client()->notify("echo/exit", JSONValue(3));
    EXPECT_TRUE(waitFor([&] { return hotkeys.count() == 0; }));
    EXPECT_FALSE(manager.plugin("dev.test.echo"));
}

// A manager that goes with a plug-in still running, or still unloading (its
// client then kept by its own shut-down exchange), and the scheduler after it:
// the client, deleted later, must not reach for either.
TEST_F(PluginManagerTest, AManagerGoneWithItsPluginRunningLeavesNoClientBehindThatUsesItsScheduler)
{
    root.add("e", "dev.test.echo", BuiltProgram::helper("plugin-echo"));
    for (const bool unloading : {false, true}) {
        SCOPED_TRACE(unloading ? "unloading" : "running");
        // The scheduler belongs to this round and not to the fixture, so it can be destroyed
        // before the client's delayed deletion takes place.
        auto own = std::make_unique<ManualScheduler>();
        auto manager = std::make_unique<PluginManager>(root.path(), info, *own);
        std::optional<int> count;
        manager->loadAll({}, [&](int n) { count = n; });
        // The fixture's waitFor() would advance the wrong clock, so the loop is written out with
        // this round's scheduler.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            own->advance(10ms);
            return count.has_value();
        }, 30000));
        ASSERT_EQ(count, 1);
        // The process id must be read now, because the client cannot be reached through the
        // manager once that is gone.
        const qint64 pid = manager->plugin("dev.test.echo")->host->client()->processId();
        if (unloading)
            manager->unload("dev.test.echo");
        // The manager refers to the scheduler and therefore has to go first.
        manager.reset();
        own.reset();
        // Carries out pending deleteLater() calls now, when manager and scheduler no longer exist.
        // A client that still used either in its destructor would do so here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Signal 0 delivers nothing and just asks whether the process exists, so a non-zero result
        // means that it has ended and been reaped.
        EXPECT_NE(::kill(pid_t(pid), 0), 0) << "the plug-in's process outlived its manager";
    }
}

TEST_F(PluginManagerTest, ReloadStartsANewProcessAndALateReportOfTheOldOneChangesNothing)
{
    root.add("e", "dev.test.echo", BuiltProgram::helper("plugin-echo"));
    PluginManager manager(root.path(), info, scheduler);
    ASSERT_EQ(loadAll(manager), 1);
    const qint64 before = manager.plugin("dev.test.echo")->host->client()->processId();
    // "pending" marks a callback that has not come yet, because an empty value already means
    // success.
    std::optional<QString> error = QString("pending");
    manager.reload("dev.test.echo", [&](std::optional<QString> e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error != QString("pending"); }));
    EXPECT_EQ(error, std::nullopt);
    ASSERT_TRUE(manager.plugin("dev.test.echo"));
    EXPECT_NE(manager.plugin("dev.test.echo")->host->client()->processId(), before);
    // Leaves time for the old process's exit to be reported. The new plug-in has the same id, so a
    // report matched by id alone would remove it and record a failure.
    QTest::qWait(50);
    EXPECT_TRUE(manager.plugin("dev.test.echo"));
    EXPECT_TRUE(manager.failures().isEmpty());

    // A reload reads the manifest from disk again. With the folder gone it fails, and the old copy
    // has been stopped rather than left running.
    root.remove("e");
    error = QString("pending");
    manager.reload("dev.test.echo", [&](std::optional<QString> e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error != QString("pending"); }));
    EXPECT_EQ(error, "Invalid plugin manifest: plugin is not installed: dev.test.echo");
    EXPECT_FALSE(manager.plugin("dev.test.echo"));
}
