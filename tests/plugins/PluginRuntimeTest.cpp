/*
 * Drives a PluginRuntime with real child processes through installing, updating, disabling,
 * reloading, uninstalling and following its plug-in folder. The manager's scheduler is moved by
 * hand, so waitFor() has to run the Qt event loop and advance that clock together. Installing
 * takes two steps: a preview yields what the user would approve, and install() takes that preview
 * back and refuses if the source or the installed state no longer matches. The fixture counts
 * change notifications in `posted`, which the tests compare or reset around an operation.
 */
#include "plugins/PluginRuntime.h"

#include "PluginPackageFixture.h"
#include "ProcessTable.h"
#include "StderrCapture.h"
#include "support/TempHome.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "plugins/PluginHostServices.h"
#include "plugins/PluginPreferences.h"
#include "plugins/PluginSemanticVersion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace PluginPackageFixture;

namespace {

// Shared by several refusals: new package bytes, an edited folder, another path, and a plug-in
// disabled since the preview.
const QString kChanged = "插件包在确认后发生了变化，请重新选择并确认。";

// The order of the members matters: the runtime is built from the folders, the scheduler and the
// defaults, so they are declared before it and destroyed after it.
class PluginRuntimeTest : public ::testing::Test {
protected:
    TempHome home;
    QTemporaryDir pluginsDir;
    QTemporaryDir tempDir;
    QTemporaryDir sources;
    ManualScheduler scheduler;
    // The settings live in a file under the temporary home, so the tests do not touch the user's
    // own.
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    // No desktop services: the plug-ins here only log.
    PluginRuntime runtime{std::make_unique<PluginManager>(pluginsDir.path(), HostAppInfo{"dev.qivlet.test", "1.0.0", "7", "linux"}, scheduler,
                                                          nullptr, PluginHostServices{home.file("agent.sock")}),
                          *defaults, tempDir.path()};
    // Works on the same defaults as the runtime, so a test can change the disabled list without
    // going through the runtime.
    PluginPreferences preferences{*defaults};
    int posted = 0;
    // The observer captures this, which is why the destructor must remove it before the fixture
    // goes.
    NotificationCenter::Token token = NotificationCenter::defaultCenter().observe(
        PluginRuntime::didChangeNotification, nullptr, [this](const QVariantMap&) { ++posted; });
    StderrCapture err;

    ~PluginRuntimeTest() override
    {
        // Unobserved first, since stopping a started runtime posts once more. Stopping may finish
        // later, so the wait keeps the runtime and its scheduler alive until the callback has
        // come.
        NotificationCenter::defaultCenter().unobserve(token);
        bool stopped = false;
        runtime.stop([&] { stopped = true; });
        waitFor([&] { return stopped; });
    }

    bool waitFor(const std::function<bool()>& condition)
    {
        // Each poll moves the manual clock by 100 ms, which lets time-outs in the manager run off
        // while the test waits. The limit of 20000 ms is real time. On expiry the result is false,
        // and the caller decides whether that is a failure.
        return QTest::qWaitFor([&] {
            scheduler.advance(100ms);
            return condition();
        }, 20000);
    }
    QString root(const QString& relative = {}) const { return relative.isEmpty() ? pluginsDir.path() : pluginsDir.filePath(relative); }
    QString source(const QString& relative) const { return sources.filePath(relative); }

    // Makes the callback form look synchronous. The callback writes to locals by reference, so it
    // has to run before this returns; a null error string means there was none.
    std::pair<std::optional<PluginInstallPreview>, QString> preview(const QString& path)
    {
        bool finished = false;
        std::optional<PluginInstallPreview> result;
        QString error;
        runtime.previewInstallation(path, [&](std::optional<PluginInstallPreview> p, std::optional<QString> e) {
            result = p;
            error = e.value_or(QString());
            finished = true;
        });
        EXPECT_TRUE(waitFor([&] { return finished; }));
        return {result, error};
    }
    // For previews that are expected to succeed. On failure it records the error and returns an
    // empty preview, so the test goes on instead of reading an unset optional.
    PluginInstallPreview approve(const QString& path)
    {
        auto [result, error] = preview(path);
        EXPECT_TRUE(result) << error.toStdString();
        return result.value_or(PluginInstallPreview{});
    }
    // No value means success, so tests compare with std::nullopt; otherwise the value is the error
    // text.
    std::optional<QString> install(const QString& path, const PluginInstallPreview& approved)
    {
        bool finished = false;
        std::optional<QString> error;
        runtime.install(path, approved, [&](std::optional<QString> e) {
            error = e;
            finished = true;
        });
        EXPECT_TRUE(waitFor([&] { return finished; }));
        return error;
    }
    // Hidden staging and backup folders, and working folders, all gone.
    bool leftovers()
    {
        // QDir::Hidden adds hidden folders to the listing but keeps the visible ones, so the
        // filter on a leading dot picks out the working ones. The wait allows for folders that are
        // removed after the callback.
        waitFor([&] { return QDir(root()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\.")).isEmpty(); });
        // Checked again because the wait may have run out. True means that something was left
        // behind, so tests expect false.
        return !QDir(root()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\.")).isEmpty()
               || !QDir(tempDir.path()).isEmpty();
    }
    // Reads the manifest on disk, whatever version is running, and throws if the folder has none.
    QString installedVersion(const QString& id) { return PluginManifest::load(root(id)).version; }
};

}  // namespace

TEST_F(PluginRuntimeTest, PackageInstallsAndRunsAfterApproval)
{
    const QString path = source("tool.qivletplugin");
    ASSERT_TRUE(makeZip(path, "add('tool/', mode=0o040755)\nmanifest('tool/')\nadd('tool/data.txt', 'payload')"));
    const PluginInstallPreview approved = approve(path);
    EXPECT_EQ(approved.sourceKind, PluginInstallPreview::SourceKind::Archive);
    EXPECT_EQ(approved.pluginID, "dev.test.pkg");
    EXPECT_EQ(approved.permissions, QStringList{"host/log"});
    EXPECT_EQ(approved.packageSHA256->size(), 64);
    EXPECT_FALSE(approved.isUpdate());
    // The notification tells of changes, and a preview is not one.
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(QDir(root()).isEmpty());  // a preview touches nothing

    EXPECT_EQ(install(path, approved), std::nullopt);
    EXPECT_EQ(posted, 1);
    // start() was not called in this test: a successful install starts the runtime by itself.
    EXPECT_TRUE(runtime.isStarted());
    EXPECT_TRUE(runtime.manager().plugin("dev.test.pkg"));
    // The installed folder is named after the plug-in id, not after the "tool/" folder in the
    // archive.
    EXPECT_EQ(QFile(root("dev.test.pkg/data.txt")).exists(), true);
    EXPECT_FALSE(leftovers());

    // The same version again is no update.
    EXPECT_EQ(preview(path).second, "已安装版本为 1.0.0，候选版本 1.0.0 不是更高版本。");
}

TEST_F(PluginRuntimeTest, ApprovalIsVoidWhenThePackageOrFolderChanges)
{
    const QString path = source("tool.zip");
    ASSERT_TRUE(makeZip(path, "manifest()"));
    PluginInstallPreview approved = approve(path);
    // Same path and same manifest, but one more file. The manifest alone would look unchanged, so
    // it is the package as a whole that has to match the approval.
    ASSERT_TRUE(makeZip(path, "manifest()\nadd('extra.txt', 'new bytes')"));
    EXPECT_EQ(install(path, approved), kChanged);

    const QString folder = source("dev");
    writeManifest(folder, "dev.test.folder", "1.0.0", helper("plugin-echo"));
    approved = approve(folder);
    EXPECT_EQ(approved.sourceKind, PluginInstallPreview::SourceKind::DevelopmentFolder);
    // A folder has no single file to hash, so the optional stays empty for this kind of source.
    EXPECT_FALSE(approved.packageSHA256);
    // Only the permissions grow while id and version stay the same; an approval must not cover
    // rights the user was not shown.
    writeManifest(folder, "dev.test.folder", "1.0.0", helper("plugin-echo"), {"host/log", "host/openUrl"});
    EXPECT_EQ(install(folder, approved), kChanged);
    EXPECT_EQ(install(source("other"), approved), kChanged);  // another path

    EXPECT_TRUE(QDir(root()).isEmpty());
    EXPECT_FALSE(leftovers());
    EXPECT_EQ(posted, 0);
}

TEST_F(PluginRuntimeTest, DevelopmentFolderIsCopiedWithoutLinks)
{
    const QString folder = source("dev");
    writeManifest(folder, "dev.test.folder", "1.0.0", helper("plugin-echo"));
    ASSERT_TRUE(QFile::link("/etc/passwd", folder + "/link"));
    // The link is refused already at the preview, and the text names its full path.
    EXPECT_EQ(preview(folder).second, "插件包不允许包含符号链接：" + folder + "/link");
    QFile::remove(folder + "/link");
    // The trailing slash is dropped from the source path, so both spellings of the folder give the
    // same approval.
    EXPECT_EQ(preview(source("dev/")).first->sourcePath, folder);

    const PluginInstallPreview approved = approve(folder);
    EXPECT_EQ(install(folder, approved), std::nullopt);
    // With the source deleted, the installed manifest must still be there, which shows that files
    // were copied and not linked.
    QDir(folder).removeRecursively();
    EXPECT_TRUE(QFile::exists(root("dev.test.folder/plugin.json")));

    // Previewing a folder without a manifest names the manifest error.
    QDir().mkpath(source("empty"));
    EXPECT_EQ(preview(source("empty")).second, "Plugin manifest not found: " + source("empty") + "/plugin.json");
}

TEST_F(PluginRuntimeTest, UpdateWithAFailingNewVersionRollsBack)
{
    const QString folder = source("dev");
    writeManifest(folder, "dev.test.up", "1.0.0-beta", helper("plugin-echo"));
    ASSERT_EQ(install(folder, approve(folder)), std::nullopt);
    // Kept to tell the process before the update from the one started after the rollback.
    const qint64 oldProcess = runtime.manager().plugin("dev.test.up")->host->client()->processId();

    // The new version starts and exits at once: the handshake fails.
    writeManifest(folder, "dev.test.up", "1.0.0", "false");
    // 1.0.0-beta ranks below 1.0.0, so this counts as an update although the three numbers are
    // equal.
    const PluginInstallPreview approved = approve(folder);
    EXPECT_TRUE(approved.isUpdate());
    EXPECT_EQ(approved.installedVersion, "1.0.0-beta");
    EXPECT_EQ(approved.installedEnabled, true);
    // The first install has posted already; from here the counter shows what the failed update
    // posts.
    posted = 0;
    const std::optional<QString> error = install(folder, approved);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->startsWith("插件更新失败")) << error->toStdString();  // the start error itself
    EXPECT_EQ(installedVersion("dev.test.up"), "1.0.0-beta");
    ASSERT_TRUE(runtime.manager().plugin("dev.test.up"));
    EXPECT_NE(runtime.manager().plugin("dev.test.up")->host->client()->processId(), oldProcess);  // restarted
    EXPECT_TRUE(preferences.isEnabled("dev.test.up"));
    // The failed update still posts once, as the old version was stopped and started again.
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(leftovers());
}

TEST_F(PluginRuntimeTest, UpdatesKeepTheEnabledState)
{
    const QString folder = source("dev");
    writeManifest(folder, "dev.test.up", "1.0.0", helper("plugin-echo"));
    ASSERT_EQ(install(folder, approve(folder)), std::nullopt);
    writeManifest(folder, "dev.test.up", "1.1.0", helper("plugin-echo"));
    PluginInstallPreview approved = approve(folder);
    // Set behind the runtime's back: the approval was given for an enabled plug-in, and the stored
    // state no longer agrees.
    preferences.setEnabled(false, "dev.test.up");
    EXPECT_EQ(install(folder, approved), kChanged);  // disabled since the preview
    // With the old state restored the same approval is good again, so the check compares the state
    // at install time and does not void the approval for good.
    preferences.setEnabled(true, "dev.test.up");
    ASSERT_EQ(install(folder, approved), std::nullopt);
    EXPECT_EQ(installedVersion("dev.test.up"), "1.1.0");
    EXPECT_TRUE(runtime.manager().plugin("dev.test.up"));

    bool done = false;
    // Through the runtime this time, which also unloads the plug-in, so the callback has to be
    // awaited.
    runtime.setEnabled(false, "dev.test.up", [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    writeManifest(folder, "dev.test.up", "1.2.0", helper("plugin-echo"));
    approved = approve(folder);
    EXPECT_EQ(approved.installedEnabled, false);
    ASSERT_EQ(install(folder, approved), std::nullopt);
    EXPECT_EQ(installedVersion("dev.test.up"), "1.2.0");
    // The new version is on disk but not started: an update does not switch a disabled plug-in
    // back on.
    EXPECT_FALSE(runtime.manager().plugin("dev.test.up"));
    EXPECT_EQ(preferences.disabledPluginIDs(), QSet<QString>{"dev.test.up"});
    EXPECT_FALSE(leftovers());

    // 1.1.9 is lower than 1.2.0 because the middle number decides before the last one is looked
    // at.
    writeManifest(folder, "dev.test.up", "1.1.9", helper("plugin-echo"));
    EXPECT_EQ(preview(folder).second, "已安装版本为 1.2.0，候选版本 1.1.9 不是更高版本。");
}

TEST_F(PluginRuntimeTest, NewPluginThatCannotStartIsNotLeftInstalled)
{
    const QString folder = source("dev");
    writeManifest(folder, "dev.test.bad", "1.0.0", "false");
    // The entries are given out of order on purpose; the stored array is checked for sorting
    // further down.
    preferences.setDisabledPluginIDs({"dev.test.bad", "zzz", "aaa"});
    const PluginInstallPreview approved = approve(folder);
    // Stale disabled entry, but no installed plug-in: the approval says "new".
    ASSERT_FALSE(approved.installedEnabled);
    // A value here is an error text: the install has to fail because the program "false" exits at
    // once.
    EXPECT_TRUE(install(folder, approved));
    EXPECT_FALSE(QFile::exists(root("dev.test.bad")));
    // The failed plug-in's stale entry goes, while the entries of other plug-ins stay.
    EXPECT_EQ(preferences.disabledPluginIDs(), (QSet<QString>{"aaa", "zzz"}));
    EXPECT_EQ(defaults->array(PluginPreferences::disabledIDsKey), (QJsonArray{"aaa", "zzz"}));
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(leftovers());
}

TEST_F(PluginRuntimeTest, StartStopEnableAndSnapshot)
{
    // The folder names differ from the ids, since a folder placed by hand need not be named after
    // its plug-in.
    writeManifest(root("b"), "dev.test.b", "1.0.0", helper("plugin-echo"));
    writeManifest(root("a"), "dev.test.a", "1.0.0", helper("plugin-echo"));
    QDir().mkpath(root("broken"));
    defaults->setString(PluginPreferences::disabledIDsKey, "not an array");  // reads as none disabled

    bool stopped = false;
    // Stopping a runtime that is not started calls back before stop() returns and posts nothing,
    // so there is no wait here.
    runtime.stop([&] { stopped = true; });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(posted, 0);

    std::optional<int> loaded;
    runtime.start([&](int n) { loaded = n; });
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }));
    // The folder without a manifest does not count and does not keep the other two from loading.
    EXPECT_EQ(*loaded, 2);
    EXPECT_EQ(posted, 1);
    loaded.reset();
    // A second start answers at once with the number loaded, and nothing is posted because nothing
    // changed.
    runtime.start([&](int n) { loaded = n; });
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(posted, 1);

    bool done = false;
    runtime.setEnabled(false, "dev.test.b", [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    const PluginRuntimeSnapshot snapshot = runtime.snapshot();
    ASSERT_EQ(snapshot.plugins.size(), 2);
    // The order of the snapshot is not part of what is tested, so the entry is looked up by id.
    const auto& b = snapshot.plugins.at(0).id == "dev.test.b" ? snapshot.plugins.at(0) : snapshot.plugins.at(1);
    EXPECT_FALSE(b.enabled);
    EXPECT_FALSE(b.loaded);
    EXPECT_EQ(snapshot.discoveryErrors, QStringList{"broken: Plugin manifest not found: " + root("broken") + "/plugin.json"});

    std::optional<QString> error;
    // value_or("none") separates "finished without an error" from "not finished yet", which would
    // both be an empty optional.
    runtime.reload("dev.test.nope", [&](std::optional<QString> e) { error = e.value_or("none"); });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "Invalid plugin manifest: plugin is not installed: dev.test.nope");

    // Uninstall moves the folder to the Trash and forgets the disabled entry.
    error.reset();
    runtime.uninstall("dev.test.b", [&](std::optional<QString> e) { error = e.value_or("none"); });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "none");
    EXPECT_FALSE(QFile::exists(root("b")));
    EXPECT_TRUE(QFile::exists(home.file(".local/share/Trash/files/b/plugin.json")));
    EXPECT_TRUE(preferences.disabledPluginIDs().isEmpty());

    std::optional<PluginCallResult> call;
    runtime.call("dev.test.a", "tool/run", std::nullopt, 1, [&](PluginCallResult r) { call = r; });
    // Checked without a wait: a tool the plug-in does not expose is refused before call() returns.
    ASSERT_TRUE(call && !call->ok() && call->error().rpcError());
    EXPECT_EQ(call->error().rpcError()->message, "Plugin dev.test.a does not expose tool/run");

    stopped = false;
    // The operations above have posted an unstated number of times, so the stop is measured
    // against the count just before it.
    const int before = posted;
    runtime.stop([&] { stopped = true; });
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    EXPECT_TRUE(runtime.manager().allLoaded().isEmpty());
    EXPECT_EQ(posted, before + 1);
}

// A plug-in whose helper detached as a daemon does leaves nothing running however
// the runtime lets it go: disabled, reloaded, stopped with the runtime as when the
// application quits, or moved to the Trash.
TEST_F(PluginRuntimeTest, NothingAPluginStartedOutlivesItHoweverItIsLetGo)
{
    const QString pids = home.file("helpers.pid");
    const QString id = "dev.test.detacher";
    // The shell first leaves a detached helper behind and then becomes plugin-echo. The plug-in
    // thus runs normally while a process outside its session has to be found and ended too.
    writeManifest(root("detacher"), id, "1.0.0", "/bin/sh", {"host/log"}, detachingShell(pids, helper("plugin-echo")));
    // The helpers started so far: `running` of them the newest and still there.
    const auto helpersAre = [&](int count, bool newestRuns) {
        return waitFor([&] {
            const QList<qint64> helpers = ProcessTable::pidsIn(pids);
            // Each start of the plug-in adds one id to the file. The helper may not have written
            // it yet, so another count means "look again", not failure.
            if (helpers.size() != count)
                return false;
            // The helpers before the last must have ended, and the last must match newestRuns. For
            // helpersAre(3, true) that is: 0 and 1 ended, 2 still running.
            for (int i = 0; i < count; ++i)
                if (ProcessTable::hasEnded(helpers[i]) != (i < count - 1 || !newestRuns))
                    return false;
            return true;
        });
    };
    // Hands the operation a callback without arguments and waits for it. Operations that report a
    // value are wrapped at the call so that the value is dropped or stored.
    const auto finished = [&](const std::function<void(std::function<void()>)>& operation) {
        bool done = false;
        operation([&] { done = true; });
        return waitFor([&] { return done; });
    };

    ASSERT_TRUE(finished([&](auto done) { runtime.start([done](int) { done(); }); }));
    ASSERT_TRUE(runtime.manager().plugin(id));
    ASSERT_TRUE(helpersAre(1, true));

    ASSERT_TRUE(finished([&](auto done) { runtime.setEnabled(false, id, done); }));
    EXPECT_TRUE(helpersAre(1, false)) << "disabled";
    ASSERT_TRUE(finished([&](auto done) { runtime.setEnabled(true, id, done); }));
    ASSERT_TRUE(helpersAre(2, true));

    // A reload must end the second helper and start a third one, so the count goes up while a
    // single helper stays alive.
    ASSERT_TRUE(finished([&](auto done) { runtime.reload(id, [done](auto) { done(); }); }));
    EXPECT_TRUE(helpersAre(3, true)) << "reloaded";

    ASSERT_TRUE(finished([&](auto done) { runtime.stop(done); }));
    EXPECT_TRUE(helpersAre(3, false)) << "stopped";
    ASSERT_TRUE(finished([&](auto done) { runtime.start([done](int) { done(); }); }));
    ASSERT_TRUE(helpersAre(4, true));

    std::optional<QString> error;
    // `done` is captured by value: it is a parameter of the outer lambda, which may have returned
    // by the time the uninstall calls back.
    ASSERT_TRUE(finished([&](auto done) { runtime.uninstall(id, [&, done](std::optional<QString> e) { error = e; done(); }); }));
    EXPECT_EQ(error, std::nullopt);
    EXPECT_TRUE(helpersAre(4, false)) << "moved to the Trash";
}

// Followed, the plug-in folder needs no 刷新: a plug-in placed in it runs unless it
// is disabled, one taken out is stopped and forgotten, an unreadable folder comes
// and goes, a plug-in copied in two steps runs once it is whole, and a change made
// while an operation runs is taken up after it.
TEST_F(PluginRuntimeTest, APluginPlacedInTheFollowedFolderRunsAndOneTakenOutStops)
{
    // One that exits at once, as it did at start: not tried again on unrelated changes.
    const QString starts = home.file("starts.txt");
    // The file name is the shell's $0, and each start appends a line to it, so the number of lines
    // is the number of attempts.
    writeManifest(root("quits"), "dev.test.quits", "1.0.0", "/bin/sh", {"host/log"},
                  {"-c", "echo started >> \"$0\"; exit 1", starts});
    bool started = false;
    runtime.start([&](int) { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }));
    // Starting loads what is in the folder; following it later is a separate step that has to be
    // asked for.
    EXPECT_FALSE(runtime.isFollowingPluginFolder());
    runtime.followPluginFolder();
    EXPECT_TRUE(runtime.isFollowingPluginFolder());
    EXPECT_TRUE(runtime.snapshot().folderFollowed);
    const auto runs = [&](const QString& id) { return runtime.manager().plugin(id).has_value(); };
    const auto listed = [&](const QString& id) {
        const PluginRuntimeSnapshot snapshot = runtime.snapshot();
        return std::any_of(snapshot.plugins.begin(), snapshot.plugins.end(), [&](const auto& p) { return p.id == id; });
    };

    // Reset before the folder is placed, so that the wait sees a notification that belongs to this
    // change.
    posted = 0;
    writeManifest(root("a"), "dev.test.a", "1.0.0", helper("plugin-echo"));
    ASSERT_TRUE(waitFor([&] { return runs("dev.test.a") && posted > 0; })) << "placed";

    preferences.setEnabled(false, "dev.test.b");
    posted = 0;
    writeManifest(root("b"), "dev.test.b", "1.0.0", helper("plugin-echo"));
    // A disabled plug-in does not run, so the notification is the sign that the new folder was
    // seen.
    ASSERT_TRUE(waitFor([&] { return posted > 0; }));
    EXPECT_TRUE(listed("dev.test.b"));
    EXPECT_FALSE(runs("dev.test.b")) << "disabled";

    // Copied in two steps: the manifest first, its program a moment later.
    writeManifest(root("c"), "dev.test.c", "1.0.0", root("c/run"));
    // Waiting for the failure makes sure that a load was tried while the program was missing. The
    // later copy then has to bring about a second attempt.
    ASSERT_TRUE(waitFor([&] { return runtime.manager().failure("dev.test.c").has_value(); }));
    EXPECT_FALSE(runs("dev.test.c"));
    // QFile::copy also takes over the permissions, so the program is executable once it is in
    // place.
    ASSERT_TRUE(QFile::copy(helper("plugin-echo"), root("c/run")));
    EXPECT_TRUE(waitFor([&] { return runs("dev.test.c"); })) << "whole at last";

    // An empty folder is listed as unreadable because it has no manifest.
    QDir().mkpath(root("unreadable"));
    ASSERT_TRUE(waitFor([&] { return runtime.snapshot().unreadable.size() == 1; }));
    QDir(root("unreadable")).removeRecursively();
    ASSERT_TRUE(waitFor([&] { return runtime.snapshot().unreadable.isEmpty(); })) << "gone with its folder";

    // Noted beforehand, because the manager no longer knows the plug-in once its folder is gone.
    const qint64 process = runtime.manager().plugin("dev.test.a")->host->client()->processId();
    QDir(root("a")).removeRecursively();
    ASSERT_TRUE(waitFor([&] { return !runs("dev.test.a") && ProcessTable::hasEnded(process); })) << "taken out";
    EXPECT_FALSE(listed("dev.test.a"));

    // Placed while another one's load waits out its time-out: taken up after it.
    writeManifest(root("silent"), "dev.test.silent", "1.0.0", helper("plugin-silent"));
    // Makes sure the load is under way, so that the next folder really arrives in the middle of an
    // operation. waitFor() advances the clock that lets this load time out.
    ASSERT_TRUE(waitFor([&] { return runtime.manager().isLoading("dev.test.silent"); }));
    writeManifest(root("d"), "dev.test.d", "1.0.0", helper("plugin-echo"));
    ASSERT_TRUE(waitFor([&] { return runs("dev.test.d"); }));
    EXPECT_TRUE(runtime.manager().failure("dev.test.silent")) << "the second began before the first was over";

    QFile log(starts);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The many folder changes above were each an occasion to try it again; one line in the log
    // shows that it was not.
    EXPECT_EQ(log.readAll().count("started"), 1) << "a plug-in that failed is left for the user";
}

TEST_F(PluginRuntimeTest, APluginUninstalledAndPlacedAgainBeforeTheFolderWatchLooksRunsAgain)
{
    writeManifest(root("echo"), "dev.test.echo", "1.0.0", helper("plugin-echo"));
    bool started = false;
    runtime.start([&](int) { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }));
    runtime.followPluginFolder();
    const auto runs = [&] { return runtime.manager().plugin("dev.test.echo").has_value(); };
    ASSERT_TRUE(runs());

    // The folder comes back the moment the uninstall is over, so the watch tells of
    // its going and its coming in one look.
    bool uninstalled = false;
    // Writing inside the callback leaves no pass of the event loop between the end of the
    // uninstall and the new folder. The id is the same but the folder's name is new.
    runtime.uninstall("dev.test.echo", [&](std::optional<QString> error) {
        EXPECT_FALSE(error) << error->toStdString();
        writeManifest(root("echo-again"), "dev.test.echo", "1.0.0", helper("plugin-echo"));
        uninstalled = true;
    });
    ASSERT_TRUE(waitFor([&] { return uninstalled; }));
    // A watch that compared only the ids before and after would see no difference here; the
    // plug-in must still be started.
    EXPECT_TRUE(waitFor(runs)) << "the placed folder is taken up";
}

TEST(PluginSemanticVersion, OrdersReleasesAndPreReleases)
{
    // Both texts have to be valid versions, since the results of parse() are used without a check.
    const auto lower = [](const char* a, const char* b) {
        return *PluginSemanticVersion::parse(a) < *PluginSemanticVersion::parse(b);
    };
    EXPECT_TRUE(lower("1.0.0-beta", "1.0.0"));
    // Identifiers made of digits compare as numbers, so 2 comes before 10, although as text "10"
    // would come first. The next two lines rank a number below a word and a shorter list below a
    // longer one that begins the same.
    EXPECT_TRUE(lower("1.0.0-alpha.2", "1.0.0-alpha.10"));
    EXPECT_TRUE(lower("1.0.0-alpha.1", "1.0.0-alpha.beta"));
    EXPECT_TRUE(lower("1.0.0-alpha", "1.0.0-alpha.1"));
    EXPECT_TRUE(lower("1.9.9", "1.10.0"));
    // Build data after the plus sign takes no part in the order, nor in the equality tested below.
    EXPECT_FALSE(lower("1.0.0+b1", "1.0.0+b2"));
    EXPECT_FALSE(lower("1.0.0", "1.0.0-rc.1"));
    EXPECT_EQ(PluginSemanticVersion::parse("1.0.0+b1"), PluginSemanticVersion::parse("1.0.0+b2"));
    EXPECT_FALSE(PluginSemanticVersion::parse("1.0"));
    EXPECT_FALSE(PluginSemanticVersion::parse("-"));
}

TEST_F(PluginRuntimeTest, StopCancelsPackageWork)
{
    const QString path = source("tool.zip");
    ASSERT_TRUE(makeZip(path, "manifest()"));
    std::optional<QString> first;
    std::optional<QString> second;
    // The first preview may be done or cancelled when stop() comes, so the test waits for its
    // answer but does not look at the text.
    runtime.previewInstallation(path, [&](auto, std::optional<QString> e) { first = e.value_or("none"); });
    // Queued behind the first on the one worker, so certainly not begun when stop() comes.
    runtime.previewInstallation(path, [&](auto, std::optional<QString> e) { second = e.value_or("none"); });
    bool stopped = false;
    runtime.stop([&] { stopped = true; });
    // The runtime was not started, so stop() calls back at once although previews are still
    // queued. Their callbacks come later, and both must come.
    EXPECT_TRUE(stopped);
    ASSERT_TRUE(waitFor([&] { return first && second; }));
    EXPECT_EQ(*second, "无法解压插件包：操作已取消。");
    // The cancelled work must leave no working folder, whether or not it had begun.
    EXPECT_TRUE(QDir(tempDir.path()).isEmpty());
}
