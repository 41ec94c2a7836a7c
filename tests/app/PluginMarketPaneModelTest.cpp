#include "app/pluginmarket/QivletPluginMarketPaneModel.h"

#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeFileReveal.h"
#include "plugins/PluginHostServices.h"
#include "plugins/PluginPackageFixture.h"
#include "plugins/PluginRuntime.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace PluginPackageFixture;

namespace {

// The market over a runtime of its own on a temporary plug-in root, never started
// unless an operation starts it. The model's section requests are written back as
// the settings root does.
class PluginMarketPaneModelTest : public ::testing::Test {
protected:
    TempHome home;
    QTemporaryDir pluginsDir;
    QTemporaryDir tempDir;
    QTemporaryDir sources;
    ManualScheduler scheduler;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file("defaults.json"))};
    PluginRuntime runtime{std::make_unique<PluginManager>(pluginsDir.path(), HostAppInfo{"dev.qivlet.test", "1.0.0", "7", "linux"},
                                                          scheduler, nullptr, PluginHostServices{home.file("agent.sock")}),
                          *defaults, tempDir.path()};
    FakeFileReveal reveal;
    FakeClipboard clipboard;
    QString currentDirectory = "/nowhere/current";
    QString programFolder = "/nowhere/program";
    std::unique_ptr<QivletPluginMarketPaneModel> model = std::make_unique<QivletPluginMarketPaneModel>(
        runtime, QivletPluginMarketPaneModel::Desktop{&reveal, &clipboard, [this] { return currentDirectory; },
                                                      [this] { return programFolder; }});
    QStringList requests;  // "section:<s>" and "close"

    PluginMarketPaneModelTest()
    {
        QObject::connect(model.get(), &QivletPluginMarketPaneModel::sectionSelected, [this](const QString& s) {
            requests << "section:" + s;
            model->setSection(s);
        });
        QObject::connect(model.get(), &QivletPluginMarketPaneModel::closeRequested, [this] { requests << "close"; });
    }
    ~PluginMarketPaneModelTest() override
    {
        model.reset();
        bool stopped = false;
        runtime.stop([&] { stopped = true; });
        waitFor([&] { return stopped; });
    }

    // Waits on the plug-ins' own events (their processes answer in real time); the manual
    // clock moves only where a test says so, so no time-out fires before a child replies.
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }
    // Runs every queued delivery (refreshes come from the event loop).
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    bool idle() { return waitFor([&] { return !model->isBusy(); }); }
    QString root(const QString& relative) const { return pluginsDir.filePath(relative); }
    QString source(const QString& relative) const { return sources.filePath(relative); }
    // A plug-in folder in the root, as if installed earlier.
    void place(const QString& id, const QString& version = "1.0.0")
    {
        writeManifest(root(id), id, version, helper("plugin-echo"));
    }
    const QivletPluginMarketPaneModel::InstalledPlugin* installed(const QString& id) const
    {
        for (const auto& p : model->installed())
            if (p.id == id)
                return &p;
        return nullptr;
    }
    QString pill(const QString& id) const
    {
        const auto* p = installed(id);
        return p ? QivletPluginMarketPaneModel::pluginStatusPill(*p).title : QStringLiteral("(none)");
    }
};

}  // namespace

TEST_F(PluginMarketPaneModelTest, SectionsAndSelectionsChooseTheContentAndTheBackButton)
{
    place("dev.test.a");
    model->appear();
    ASSERT_TRUE(waitFor([&] { return model->installed().size() == 1; }));
    EXPECT_EQ(pill("dev.test.a"), "待加载");

    struct Case {
        const char* section;
        QString installedId;
        QString shelfId;
        QString content;
        QString backTitle;
        QString afterBack;  // the request made, or the content shown afterwards
    };
    const QString shelf = "dev.qivlet.example.typescript";
    const Case cases[] = {
        {"mine", "", "", "library", "返回", "close"},
        {"store", "", "", "store", "返回我的插件", "section:mine"},
        {"mine", "dev.test.a", "", "installedPage", "返回列表", "library"},
        {"store", "dev.test.a", "", "installedPage", "返回列表", "store"},
        {"store", "", shelf, "shelfPage", "返回列表", "store"},
        {"mine", "dev.test.a", shelf, "installedPage", "返回列表", "library"},
        // A selection that names nothing shown falls through, and the button still leaves it.
        {"mine", "dev.test.gone", shelf, "shelfPage", "返回列表", "library"},
        {"store", "", "dev.unknown", "store", "返回列表", "store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section + (" " + c.installedId + " " + c.shelfId).toStdString());
        model->setSection(c.section);
        model->setSelectedInstalledId(c.installedId);
        model->setSelectedShelfId(c.shelfId);
        EXPECT_EQ(model->content(), c.content);
        EXPECT_EQ(model->topBackTitle(), c.backTitle);
        EXPECT_EQ(model->shownInstalled().value("id").toString(), c.content == "installedPage" ? c.installedId : "");
        EXPECT_EQ(model->shownShelfItem().value("id").toString(), c.content == "shelfPage" ? c.shelfId : "");
        requests.clear();
        model->handleTopBack();
        EXPECT_EQ(requests.isEmpty() ? model->content() : requests.join(' '), c.afterBack);
        model->setSelectedInstalledId({});
        model->setSelectedShelfId({});
    }

    // The header follows the section; the store button shows only in the library.
    model->setSection("store");
    EXPECT_EQ(QStringList({model->headerTitle(), model->headerSubtitle()}), QStringList({"开源市场", "发现开发中与示例插件"}));
    EXPECT_FALSE(model->showsStoreButton());
    model->setSection("mine");
    EXPECT_EQ(QStringList({model->headerTitle(), model->headerSubtitle()}), QStringList({"插件市场", "管理本机已装扩展"}));
    EXPECT_TRUE(model->showsStoreButton());
    // The store button leaves a page for the store list; any section change clears both selections.
    model->selectInstalled("dev.test.a");
    requests.clear();
    model->openStore();
    EXPECT_EQ(requests, QStringList{"section:store"});
    EXPECT_EQ(model->content(), "store");
    model->selectShelfItem(shelf);
    model->setSection("mine");
    EXPECT_EQ(model->selectedShelfId(), "");
    model->setSection("elsewhere");  // refused
    EXPECT_EQ(model->section(), "mine");
}

TEST_F(PluginMarketPaneModelTest, ApprovedPackageInstallsAndRunsThenAnUpdateAsksAgain)
{
    const QString path = source("tool.qivletplugin");
    ASSERT_TRUE(makeZip(path, "add('tool/', mode=0o040755)\nmanifest('tool/')"));
    model->preparePluginInstall(path);
    EXPECT_EQ(model->busyPluginID(), "*");
    EXPECT_EQ(model->busyText(), "正在读取「tool.qivletplugin」…");
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->busyText(), "");
    ASSERT_TRUE(model->hasPendingInstall()) << qPrintable(model->operationError());
    EXPECT_EQ(model->pendingInstallTitle(), "安装 Package？");
    EXPECT_EQ(model->pendingInstallConfirmTitle(), "安装并运行");
    const QString sha = *model->pendingInstall()->packageSHA256;
    EXPECT_TRUE(model->pendingInstallMessage().contains("来源：本地安装包\n权限：host/log\nSHA-256：" + sha.left(16) + "…\n"));

    model->approvePendingInstall();
    EXPECT_FALSE(model->hasPendingInstall());
    EXPECT_EQ(model->busyPluginID(), "*");
    // While it starts, the plug-in's name shows with the wait.
    EXPECT_EQ(model->busyText(), "正在安装并启动「Package」…");
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->operationError(), "");
    EXPECT_EQ(pill("dev.test.pkg"), "运行中");
    EXPECT_TRUE(QFile::exists(root("dev.test.pkg/plugin.json")));

    const QString newer = source("tool-1.1.0.zip");
    ASSERT_TRUE(makeZip(newer, "manifest(version='1.1.0')"));
    model->preparePluginInstallFromUrl(QUrl::fromLocalFile(newer));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(model->hasPendingInstall()) << qPrintable(model->operationError());
    EXPECT_EQ(model->pendingInstallTitle(), "更新 Package？");
    EXPECT_EQ(model->pendingInstallConfirmTitle(), "更新插件");
    EXPECT_TRUE(model->pendingInstallMessage().contains("版本：1.0.0 → 1.1.0 · API v1\n"));
    // Closing the alert any other way installs nothing.
    model->cancelPendingInstall();
    EXPECT_FALSE(model->hasPendingInstall());
    settle();
    EXPECT_FALSE(model->isBusy());
    EXPECT_EQ(installed("dev.test.pkg")->version, "1.0.0");
}

// A package whose plug-in never answers its handshake is not installed, and the
// market says so, with what to do, while the library stays as it was.
TEST_F(PluginMarketPaneModelTest, APackageWhosePluginDoesNotAnswerIsSaidAsNotInstalled)
{
    const QString path = source("silent.qivletplugin");
    ASSERT_TRUE(makeZip(path, "manifest(command='" + helper("plugin-silent") + "')"));
    model->preparePluginInstall(path);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(model->hasPendingInstall()) << qPrintable(model->operationError());
    model->approvePendingInstall();
    ASSERT_TRUE(waitFor([&] { return runtime.manager().isLoading("dev.test.pkg"); }));
    scheduler.advance(std::chrono::milliseconds(int(PluginManager::initializeTimeout * 1000)));
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->operationError(),
              "插件「Package」未安装：它在 5 秒内没有按协议应答：它可能卡住了，或输出的不是 JSON-RPC 消息。请检查它的输出，"
              "修正后点「从文件安装」或「从文件夹安装」。");
    EXPECT_FALSE(installed("dev.test.pkg"));
    EXPECT_FALSE(QDir(root("dev.test.pkg")).exists());
}

TEST_F(PluginMarketPaneModelTest, FailedPreviewsAndOperationsShowTheirMessageAndNoAlert)
{
    QFile tar(source("x.tar"));
    ASSERT_TRUE(tar.open(QIODevice::WriteOnly));
    tar.write("not a plug-in");
    tar.close();
    model->preparePluginInstall(tar.fileName());
    ASSERT_TRUE(idle());
    EXPECT_FALSE(model->hasPendingInstall());
    EXPECT_EQ(model->operationError(), "不支持的插件文件：x.tar。请选择 .zip 或 .qivletplugin。");

    // A panel that yields no local file changes nothing, not even the error line.
    model->preparePluginInstallFromUrl(QUrl());
    model->preparePluginInstallFromUrl(QUrl("https://example.invalid/p.zip"));
    EXPECT_FALSE(model->isBusy());
    EXPECT_EQ(model->operationError(), "不支持的插件文件：x.tar。请选择 .zip 或 .qivletplugin。");

    // The next operation clears it; a failed reload sets its own and still re-reads the list.
    place("dev.test.a");
    model->reloadPlugin("dev.test.nope");
    EXPECT_EQ(model->busyPluginID(), "dev.test.nope");
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->operationError(), "插件「dev.test.nope」已不在插件目录中。点「刷新」更新列表。");
    EXPECT_TRUE(installed("dev.test.a"));
}

// What the runtime reports of a plug-in that exits at once and of a folder whose
// manifest cannot be read reaches the market in Chinese, naming each.
TEST_F(PluginMarketPaneModelTest, FailuresOfRealPluginsReadInTheInterfacesLanguageAndNameThem)
{
    writeManifest(root("dev.test.quits"), "dev.test.quits", "1.0.0", "/bin/false");
    QDir().mkpath(root("broken"));
    QFile manifest(root("broken/plugin.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"id": 7, "name": "Broken", "version": "1.0.0", "entrypoint": {"command": "x", "args": []}})");
    manifest.close();

    model->reloadAllPlugins();
    ASSERT_TRUE(idle());
    ASSERT_TRUE(installed("dev.test.quits"));
    EXPECT_EQ(installed("dev.test.quits")->error,
              "插件「Package」启动后立即退出（退出码 1）。请检查它的入口程序能否单独运行，修正后点「刷新」。");
    EXPECT_EQ(installed("dev.test.quits")->pageError,
              "插件「Package」启动后立即退出（退出码 1）。请检查它的入口程序能否单独运行，修正后点「重新加载」。");
    const QString broken = "插件「broken」的清单 plugin.json 有误：「id」必须是字符串。修正后点「刷新」。";
    EXPECT_EQ(model->discoveryErrors(), QStringList{broken});

    // The folder that could not be read is listed, and can be removed.
    ASSERT_EQ(model->unreadableFolders().size(), 1);
    EXPECT_EQ(model->unreadableFolders()[0], (QivletInstalledPluginsStore::UnreadableFolder{"broken", root("broken"), broken}));
    model->trashUnreadableFolder(root("dev.test.quits"));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(QDir(root("dev.test.quits")).exists()) << "only a folder that could not be read";
    EXPECT_FALSE(model->operationError().isEmpty());
    model->trashUnreadableFolder(root("broken"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->operationError(), "");
    EXPECT_FALSE(QDir(root("broken")).exists());
    EXPECT_TRUE(model->unreadableFolders().isEmpty());
    EXPECT_TRUE(model->discoveryErrors().isEmpty());
}

// A plug-in that answers its start and then writes what is no message without end
// is stopped, and its row and page say so, naming it.
TEST_F(PluginMarketPaneModelTest, APluginThatFloodsItsOutputIsStoppedAndTheLibrarySaysWhy)
{
    writeManifest(root("flood"), "dev.test.flood", "1.0.0", "/bin/sh", {"host/log"},
                  {"-c", R"(read line; echo '{"jsonrpc":"2.0","id":1,"result":{}}'; read line; exec yes 'not a message')"});
    model->reloadAllPlugins();
    ASSERT_TRUE(waitFor([&] { return installed("dev.test.flood") && installed("dev.test.flood")->error; }));
    EXPECT_EQ(pill("dev.test.flood"), "已停止：输出无法读取") << "it had loaded";
    EXPECT_EQ(*installed("dev.test.flood")->error,
              "插件「Package」不断输出本应用无法读取的内容（不是 JSON-RPC 消息），已被停止。请检查它的输出，修正后点「刷新」。");
    EXPECT_EQ(installed("dev.test.flood")->toVariant().value("rowError"), *installed("dev.test.flood")->error);
    model->selectInstalled("dev.test.flood");
    EXPECT_EQ(model->installedPageError(),
              "插件「Package」不断输出本应用无法读取的内容（不是 JSON-RPC 消息），已被停止。请检查它的输出，修正后点「重新加载」。");
    scheduler.runDue();  // its stop
    EXPECT_TRUE(waitFor([&] { return runtime.manager().allLoaded().isEmpty(); }));
}

// With the folder followed, a plug-in written into it while the pane shows is listed
// running within seconds, and one taken out leaves the list; without, the library
// says what to press.
TEST_F(PluginMarketPaneModelTest, APluginWrittenIntoTheFolderWhileThePaneShowsIsListedRunning)
{
    bool started = false;
    runtime.start([&](int) { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }));
    model->appear();
    ASSERT_TRUE(waitFor([&] { return !model->folderHint().isEmpty(); }));
    EXPECT_EQ(model->folderHint(), "本机没有监视插件文件夹：放入或移走插件后，请点「刷新」。");
    place("dev.test.pending");
    model->appear();
    ASSERT_TRUE(waitFor([&] { return installed("dev.test.pending"); }));
    model->selectInstalled("dev.test.pending");
    EXPECT_EQ(model->installedPageHint(), "本机没有监视插件文件夹：点「重新加载」启动它。");

    runtime.followPluginFolder();
    model->appear();
    ASSERT_TRUE(waitFor([&] { return model->folderHint().isEmpty(); }));
    EXPECT_EQ(model->installedPageHint(), "");
    model->handleTopBack();

    // Waits with the clock moving, as it does while a user looks on.
    const auto meanwhile = [&](const std::function<bool()>& condition) {
        return waitFor([&] {
            scheduler.advance(100ms);
            return condition();
        });
    };
    // Waits on what takes real time (a process's start, the listing's read), its
    // timers run as they fall due: a loaded machine stretches these, not the clock.
    const auto thenReal = [&](const std::function<bool()>& condition) {
        return waitFor([&] {
            scheduler.runDue();
            return condition();
        });
    };
    // The runtime takes it up a few seconds later by the clock, the folder's changes
    // settled; listing and starting it then take what they take.
    const std::chrono::milliseconds placedAt = scheduler.clock().monotonic();
    place("dev.test.placed");
    const auto takenUp = [&] {
        return runtime.manager().isLoading("dev.test.placed") || runtime.manager().plugin("dev.test.placed");
    };
    ASSERT_TRUE(meanwhile(takenUp));
    EXPECT_LT(scheduler.clock().monotonic() - placedAt, 5s);
    ASSERT_TRUE(thenReal([&] { return installed("dev.test.placed") && pill("dev.test.placed") == "运行中"; }));

    ASSERT_TRUE(QDir(root("dev.test.placed")).removeRecursively());
    ASSERT_TRUE(meanwhile([&] { return !installed("dev.test.placed"); }));
    EXPECT_FALSE(runtime.manager().plugin("dev.test.placed"));
}

TEST_F(PluginMarketPaneModelTest, EnableReloadAndUninstallFollowTheRuntime)
{
    place("dev.test.a");
    place("dev.test.b");
    model->reloadAllPlugins();
    ASSERT_TRUE(idle());
    EXPECT_EQ(pill("dev.test.a"), "运行中");
    EXPECT_EQ(pill("dev.test.b"), "运行中");

    model->setPluginEnabled(false, "dev.test.a");
    ASSERT_TRUE(idle());
    EXPECT_EQ(pill("dev.test.a"), "已停用");
    EXPECT_EQ(pill("dev.test.b"), "运行中");

    // A failed move to the Trash keeps the page and shows the error.
    model->selectInstalled("dev.test.b");
    model->uninstallPlugin("dev.test.nope");
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->operationError(), "插件「dev.test.nope」已不在插件目录中。点「刷新」更新列表。");
    EXPECT_EQ(model->content(), "installedPage");

    // A successful one leaves the page; the plug-in is gone from the list.
    model->uninstallPlugin("dev.test.b");
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->operationError(), "");
    EXPECT_EQ(model->selectedInstalledId(), "");
    EXPECT_EQ(model->content(), "library");
    EXPECT_FALSE(installed("dev.test.b"));
    EXPECT_FALSE(QDir(root("dev.test.b")).exists());
}

TEST_F(PluginMarketPaneModelTest, AFolderDeletedOutsideLeavesItsPageAtTheNextNotification)
{
    place("dev.test.a");
    model->appear();
    ASSERT_TRUE(waitFor([&] { return installed("dev.test.a"); }));
    model->selectInstalled("dev.test.a");
    EXPECT_EQ(model->content(), "installedPage");

    ASSERT_TRUE(QDir(root("dev.test.a")).removeRecursively());
    settle();
    EXPECT_EQ(model->content(), "installedPage");  // until the list is read again
    NotificationCenter::defaultCenter().post(PluginRuntime::didChangeNotification);
    settle();
    EXPECT_EQ(model->selectedInstalledId(), "");
    EXPECT_EQ(model->content(), "library");
    EXPECT_TRUE(model->installed().isEmpty());
}

TEST_F(PluginMarketPaneModelTest, AnInstallOutlivesTheModelThatStartedIt)
{
    const QString folder = source("dev");
    writeManifest(folder, "dev.test.dev", "1.0.0", helper("plugin-echo"), {});
    model->preparePluginInstall(folder);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(model->hasPendingInstall()) << qPrintable(model->operationError());
    EXPECT_TRUE(model->pendingInstallMessage().contains("来源：开发文件夹（内容未做哈希锁定）\n权限：无 Host API 权限\nSHA-256：无\n"));
    model->approvePendingInstall();
    model.reset();  // the pane goes away while the runtime works
    ASSERT_TRUE(waitFor([&] { return runtime.manager().allLoaded().size() == 1; }));
    settle();
}

TEST_F(PluginMarketPaneModelTest, TheInstalledPageFollowsTheRecordTheBusyStateAndTheErrors)
{
    place("dev.test.a");
    place("dev.test.b");
    model->setPluginEnabled(false, "dev.test.b");
    ASSERT_TRUE(idle());
    model->selectInstalled("dev.test.a");
    EXPECT_EQ(model->shownInstalled().value("rowMeta").toString(), "v1.0.0 · dev.test.a");
    EXPECT_EQ(model->shownInstalled().value("pageMeta").toString(), "dev.test.a · v1.0.0");
    EXPECT_EQ(model->installedToggleTitle(), "停用");
    EXPECT_EQ(model->installedPageError(), "");
    EXPECT_FALSE(model->installedPageBusy());

    // A reload of a marks only a's page busy; every page's buttons wait for it.
    model->reloadPlugin("dev.test.a");
    EXPECT_TRUE(model->isBusy());
    EXPECT_TRUE(model->installedPageBusy());
    EXPECT_EQ(model->busyText(), "正在启动「Package」…");
    model->selectInstalled("dev.test.b");
    EXPECT_FALSE(model->installedPageBusy());
    EXPECT_EQ(model->installedToggleTitle(), "启用");
    ASSERT_TRUE(idle());
    model->selectInstalled("dev.test.a");

    // A failed operation shows on a page without an error of its own ...
    model->reloadPlugin("dev.test.nope");
    ASSERT_TRUE(idle());
    EXPECT_EQ(model->installedPageError(), "插件「dev.test.nope」已不在插件目录中。点「刷新」更新列表。");
    // ... and a plug-in's own error wins over it.
    writeManifest(root("dev.test.a"), "dev.test.a", "1.0.0", "/nonexistent/qivlet-plugin");
    model->reloadAllPlugins();
    ASSERT_TRUE(idle());
    model->reloadPlugin("dev.test.nope");
    ASSERT_TRUE(idle());
    ASSERT_TRUE(installed("dev.test.a")->error.has_value());
    EXPECT_EQ(model->installedPageError(), *installed("dev.test.a")->pageError);
    EXPECT_NE(model->installedPageError(), model->operationError());

    // "在文件管理器中显示" reveals the record's folder, whether or not it still exists.
    model->revealPluginFolder("dev.test.a");
    model->revealPluginFolder("dev.test.unknown");
    EXPECT_EQ(reveal.revealed, QStringList{installed("dev.test.a")->directoryPath});
}

TEST_F(PluginMarketPaneModelTest, SDKExamplesAreRevealedFromTheFirstCandidateThatExistsElseTheirPathIsCopied)
{
    EXPECT_EQ(QivletPluginMarketPaneModel::sdkExamplesCandidates("/", "/opt/qivlet/bin"),
              QStringList({"/sdks/typescript/examples", "/../sdks/typescript/examples", "/opt/qivlet/bin/sdks/typescript/examples"}));

    const QString current = sources.filePath("work/repo");
    const QString program = sources.filePath("program");
    const auto make = [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); };
    make(current);
    currentDirectory = current;
    programFolder = program;

    // None: the clipboard holds the relative path and nothing of before.
    clipboard.setContents({{"text/plain", "before"}, {"image/png", "png"}});
    clipboard.selection = "selected";
    model->revealSDKExamples();
    EXPECT_TRUE(reveal.revealed.isEmpty());
    EXPECT_EQ(clipboard.contents(), Clipboard::Contents({{"text/plain", "sdks/typescript/examples"}}));
    EXPECT_EQ(clipboard.selection, "");

    // The program's folder alone; then the parent of the current directory; then the
    // current directory wins over both. A file counts as well as a folder.
    make(program + "/sdks/typescript/examples");
    model->revealSDKExamples();
    make(sources.filePath("work/sdks/typescript"));
    QFile file(sources.filePath("work/sdks/typescript/examples"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    model->revealSDKExamples();
    make(current + "/sdks/typescript/examples");
    model->revealSDKExamples();
    EXPECT_EQ(reveal.revealed, QStringList({program + "/sdks/typescript/examples", current + "/../sdks/typescript/examples",
                                            current + "/sdks/typescript/examples"}));
    EXPECT_EQ(clipboard.text(), "sdks/typescript/examples");
}
