/*
 * Lays plug-in folders on disk, loads the settings root over them and works the pane with clicks,
 * keys and calls to its model by name. The checks compare two sides, what the items show and what
 * the model's properties say. The plug-in runtime is one shared object and its work ends on the
 * event loop, so the tests wait for a state instead of reading it at once, and the fixture clears
 * folders and plug-ins after each test. Two tests need no open market: one loads the QML pieces by
 * themselves, the other builds a small scene for each chip width.
 */
#include "../ui/TestAppearance.h"
#include "SettingsRootScene.h"

#include "plugins/PluginPackageFixture.h"
#include "plugins/PluginRuntime.h"
#include "support/QmlLoadCheck.h"

#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The market pane in the settings root, over the application's runtime (its root is
// under this test program's home): the frame's navigation, the approval alert and
// the permission chips.

namespace {

using namespace PluginPackageFixture;

// Helpers look items up afresh on each call and keep no pointers, because moving between sections
// and pages makes items come and go.
class PluginMarketPaneTest : public ::testing::Test {
protected:
    // Members outlive the destructor's body, so the scene is still there while the plug-ins
    // unload.
    SettingsRootScene scene;
    // Packages to install from lie here, outside the plugins root, so that a folder appearing in
    // the root can only come from an install.
    QTemporaryDir sources;

    ~PluginMarketPaneTest() override
    {
        // The runtime outlives the fixture: a folder left here would be listed in the next test
        // and upset its exact counts. A test that adds a plug-in id has to add its folder to this
        // list.
        for (const char* folder : {"dev.test.view", "dev.test.other", "broken-a", "broken-b"})
            QDir(pluginsRoot() + "/" + folder).removeRecursively();
        bool stopped = false;
        // The unload reports its end through the callback, so the event loop has to run until
        // then; the next test would otherwise start with plug-ins of this one still going.
        PluginRuntime::shared().manager().unloadAll([&] { stopped = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return stopped; }, 20000));
    }

    static QString pluginsRoot() { return PluginRuntime::shared().manager().pluginsRoot(); }
    void open(const QString& section)
    {
        // Enters by the root's model, the way in from outside the pane, and not by the pane's own
        // buttons.
        QMetaObject::invokeMethod(scene.model(), "openPluginMarket", Q_ARG(QString, section));
        scene.settle();
    }
    QObject* market()
    {
        // Null while the pane is not shown, which is why the tests assert it once after opening
        // before they use its properties.
        QQuickItem* pane = scene.item("pluginMarketPane");
        return pane ? pane->property("model").value<QObject*>() : nullptr;
    }
    QString text(const char* name)
    {
        QQuickItem* i = scene.item(name);
        // A missing item gives "(hidden)", so a failed check tells it apart from an item that is
        // there with an empty text.
        return i ? i->property("text").toString() : QStringLiteral("(hidden)");
    }
    bool waitFor(const std::function<bool()>& condition)
    {
        // Settles before each look, so the condition sees items that have caught up with the
        // model. After 20 seconds it gives up and returns false, which the callers assert on.
        return QTest::qWaitFor(
            [&] {
                scene.settle();
                return condition();
            },
            20000);
    }
    // Every shown item of that name, in tree order.
    QList<QQuickItem*> all(const QString& name)
    {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* i) {
            // A hidden item ends the walk for its whole subtree. The order is parent first, then
            // children as childItems() lists them, which says nothing about their place on screen;
            // tests of the layout compare rectangles.
            if (!i->isVisible())
                return;
            if (i->objectName() == name)
                found << i;
            for (QQuickItem* c : i->childItems())
                collect(c);
        };
        collect(scene.window.contentItem());
        return found;
    }
    QStringList texts(const QString& name)
    {
        QStringList result;
        for (QQuickItem* i : all(name))
            result << i->property("text").toString();
        return result;
    }
    // A market button (a DeviceButton): whether it takes clicks, and its help.
    bool enabled(const char* name)
    {
        QQuickItem* button = scene.item(name);
        // The state is read from the inner "button" item, not from the wrapper that carries the
        // name. A button that is not found also counts as not enabled.
        QQuickItem* inner = button ? SettingsRootScene::find(button, "button") : nullptr;
        return inner && inner->isEnabled();
    }
    void call(const char* method, const QString& id)
    {
        // The method is looked up by its name at run time, so a rename in the model has to be
        // followed in these strings; the compiler does not notice.
        QMetaObject::invokeMethod(market(), method, Q_ARG(QString, id));
        scene.settle();
    }
    void key(int code)
    {
        // Sent to the window itself, which passes the key to whichever item has the focus.
        // Delivery is synchronous, so an event on the stack will do, and the release follows the
        // press as with a real key.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, Qt::NoModifier);
            QCoreApplication::sendEvent(&scene.window, &event);
        }
        scene.settle();
    }
};

}  // namespace

TEST(PluginMarketQml, EveryPieceLoadsAloneWithoutWarningsInBothAppearances)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/pluginmarket"));
    // Without this a moved or empty folder would leave the loop below nothing to check, and the
    // test would pass.
    ASSERT_TRUE(files.contains("QivletPluginMarketPane.qml"));
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        // The warnings are joined into one text and compared with an empty one, so a failure
        // prints them along with the file's name.
        for (const QString& file : files)
            EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "pluginmarket/" + file)).join('\n').toStdString(),
                      "")
                << qPrintable(file);
    }
}

TEST_F(PluginMarketPaneTest, BackAndStoreButtonsWalkTheSectionsAndTheRootKeepsTheSection)
{
    writeManifest(pluginsRoot() + "/dev.test.view", "dev.test.view", "1.0.0", helper("plugin-echo"));
    scene.load(QSize(1180, 800));
    open("mine");
    ASSERT_TRUE(market());
    // Exactly one: the manifest above was written before the scene loaded, and the folders of
    // earlier tests are gone.
    ASSERT_TRUE(waitFor([&] { return market()->property("installed").toList().size() == 1; }));
    EXPECT_EQ(text("marketTitle"), "插件市场");
    EXPECT_EQ(text("marketSubtitle"), "管理本机已装扩展");
    EXPECT_EQ(text("marketBackTitle"), "返回");

    scene.click(scene.item("marketStoreButton"));
    EXPECT_EQ(scene.model()->property("pluginMarketSection").toString(), "store");
    EXPECT_EQ(text("marketTitle"), "开源市场");
    EXPECT_EQ(text("marketSubtitle"), "发现开发中与示例插件");
    EXPECT_FALSE(scene.item("marketStoreButton"));
    EXPECT_EQ(text("marketBackTitle"), "返回我的插件");
    scene.click(scene.item("marketBackButton"));
    EXPECT_EQ(scene.model()->property("pluginMarketSection").toString(), "mine");
    EXPECT_EQ(text("marketBackTitle"), "返回");

    // A product page of the library; a re-open on the store from outside shows the store list.
    QMetaObject::invokeMethod(market(), "selectInstalled", Q_ARG(QString, "dev.test.view"));
    scene.settle();
    EXPECT_TRUE(scene.item("marketPageLoader"));
    EXPECT_FALSE(scene.item("marketHeader"));
    EXPECT_EQ(text("marketBackTitle"), "返回列表");
    // Comes from outside while a product page is open: the page has to give way to the store's
    // list, not stay on top of it.
    open("store");
    EXPECT_EQ(market()->property("content").toString(), "store");
    EXPECT_EQ(text("marketTitle"), "开源市场");
    EXPECT_FALSE(scene.item("marketPageLoader"));

    // Two steps back: the first goes from the store to the library, the second closes the market.
    scene.click(scene.item("marketBackButton"));
    scene.click(scene.item("marketBackButton"));
    EXPECT_FALSE(scene.model()->property("showsPluginMarket").toBool());
    EXPECT_FALSE(scene.item("pluginMarketPane"));
    // Unknown sections never reach the root.
    scene.model()->setProperty("pluginMarketSection", "elsewhere");
    EXPECT_EQ(scene.model()->property("pluginMarketSection").toString(), "mine");
}

TEST_F(PluginMarketPaneTest, TheApprovalAlertClosesByEscapeWhereverTheFocusWentAndByCancelAndInstallsNothing)
{
    const QString folder = sources.filePath("dev");
    writeManifest(folder, "dev.test.view", "1.0.0", helper("plugin-echo"));
    scene.load(QSize(1180, 800));
    // The focus checks below ask for active focus, which belongs to the active window.
    scene.window.requestActivate();
    open("mine");
    ASSERT_TRUE(market());

    // All three rounds run on one scene, so each must leave no pending install behind or the next
    // would not start from a closed alert. The text picks the branches: the second begins with
    // "escape after" and with "escape", so it moves the focus and then presses the key; "cancel"
    // matches neither and clicks.
    for (const char* close : {"escape", "escape after the focus went back to the window", "cancel"}) {
        SCOPED_TRACE(close);
        // Reading the package ends later, so the pending flag is waited for; if it never comes,
        // the model's error is printed.
        QMetaObject::invokeMethod(market(), "preparePluginInstallFromUrl", Q_ARG(QUrl, QUrl::fromLocalFile(folder)));
        ASSERT_TRUE(waitFor([&] { return market()->property("hasPendingInstall").toBool(); }))
            << qPrintable(market()->property("operationError").toString());
        EXPECT_EQ(text("alertTitle"), "安装 Package？");
        EXPECT_TRUE(text("alertMessage").startsWith("ID：dev.test.view\n版本：1.0.0 · API v1\n来源：开发文件夹"));
        ASSERT_TRUE(scene.item("alertButton_安装并运行"));
        if (QString(close).startsWith("escape after")) {
            // As a file panel does that closes once the alert has opened.
            QQuickItem* beneath = scene.item("libraryRefreshButton");
            ASSERT_TRUE(beneath);
            beneath->forceActiveFocus();
            scene.settle();
            EXPECT_FALSE(beneath->hasActiveFocus()) << "the alert takes the focus back";
        }
        if (QString(close).startsWith("escape"))
            key(Qt::Key_Escape);
        else
            scene.click(scene.item("alertButton_取消"));
        EXPECT_FALSE(market()->property("hasPendingInstall").toBool());
        EXPECT_FALSE(scene.item("alertTitle"));
    }
    // The package lies in the temporary folder and its id names the folder an install would make,
    // so its absence shows that no round installed it.
    EXPECT_FALSE(QDir(pluginsRoot() + "/dev.test.view").exists());
}

TEST_F(PluginMarketPaneTest, TheEmptyLibraryShowsItsErrorsTheEmptyTileAndACollapsedGuide)
{
    // Two folders whose manifests cannot be parsed give two errors and no installed plug-in, so
    // the errors and the empty tile are shown together. Each file is closed at the end of its
    // turn, before the scene reads it.
    for (const char* folder : {"broken-a", "broken-b"}) {
        QDir().mkpath(pluginsRoot() + "/" + folder);
        QFile manifest(pluginsRoot() + "/" + folder + "/plugin.json");
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write("{ not json");
    }
    scene.load(QSize(1180, 800));
    open("mine");
    ASSERT_TRUE(market());
    ASSERT_TRUE(waitFor([&] { return market()->property("discoveryErrors").toStringList().size() == 2; }));
    const QStringList errors = market()->property("discoveryErrors").toStringList();
    // The same texts in the same order as the model's list, so no line is lost, doubled or
    // reworded on its way to the screen.
    EXPECT_EQ(texts("libraryDiscoveryError"), errors);
    EXPECT_FALSE(scene.item("libraryOperationError"));
    for (const char* button : {"libraryInstallFileButton", "libraryInstallFolderButton", "libraryRefreshButton"})
        EXPECT_TRUE(enabled(button)) << button;
    // The header, both red lines in order, then the empty tile; the guide below, collapsed.
    const auto top = [&](QQuickItem* i) { return SettingsRootScene::sceneRect(i).top(); };
    const QList<QQuickItem*> lines = all("libraryDiscoveryError");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LT(top(scene.item("libraryHeader")), top(lines[0]));
    EXPECT_LT(top(lines[0]), top(lines[1]));
    ASSERT_TRUE(scene.item("emptyLibraryTile"));
    EXPECT_LT(top(lines[1]), top(scene.item("emptyLibraryTile")));
    EXPECT_LT(top(scene.item("emptyLibraryTile")), top(scene.item("installGuideToggle")));
    EXPECT_FALSE(scene.item("installGuideBody"));

    // The guide stays open across the store and back; the empty tile's button leads there.
    scene.click(scene.item("installGuideToggle"));
    EXPECT_EQ(all("guideStep").size(), 4);
    scene.click(scene.item("emptyLibraryStoreButton"));
    EXPECT_EQ(market()->property("content").toString(), "store");
    scene.click(scene.item("marketBackButton"));
    EXPECT_EQ(market()->property("content").toString(), "library");
    EXPECT_TRUE(scene.item("installGuideBody"));
}

TEST_F(PluginMarketPaneTest, RowsOpenTheirPagesWhoseButtonsFollowTheRecordAndTheBusyState)
{
    writeManifest(pluginsRoot() + "/dev.test.view", "dev.test.view", "1.0.0", helper("plugin-echo"), {"host/log", "host/getInfo"});
    writeManifest(pluginsRoot() + "/dev.test.other", "dev.test.other", "2.0.0", helper("plugin-echo"), {});
    scene.load(QSize(1180, 800));
    open("mine");
    ASSERT_TRUE(market());
    ASSERT_TRUE(waitFor([&] { return market()->property("installed").toList().size() == 2; }));
    EXPECT_FALSE(scene.item("emptyLibraryTile"));
    EXPECT_TRUE(texts("libraryRowMeta").contains("v1.0.0 · dev.test.view"));
    // Opened here and looked at again near the end, after pages, reloads and returns have passed
    // over it.
    scene.click(scene.item("installGuideToggle"));

    // A row tap leaves a shelf selection that shows nothing and opens the page.
    market()->setProperty("selectedShelfId", "dev.unknown");
    scene.settle();
    scene.click(scene.item("libraryRow_dev.test.view"));
    EXPECT_EQ(market()->property("selectedShelfId").toString(), "");
    EXPECT_EQ(market()->property("content").toString(), "installedPage");
    EXPECT_EQ(text("productTitle"), "Package");
    EXPECT_EQ(text("productMeta"), "dev.test.view · v1.0.0");
    EXPECT_EQ(text("installedPath"), pluginsRoot() + "/dev.test.view");
    // One chip for each of the two permissions in the manifest; the other plug-in declares none
    // and so shows neither chips nor their caption.
    EXPECT_EQ(all("permissionChip").size(), 2);
    EXPECT_FALSE(scene.item("installedMethods"));
    EXPECT_FALSE(scene.item("installedError"));
    EXPECT_EQ(text("installedToggleButton"), "停用");
    EXPECT_TRUE(scene.item("installedReloadButton"));
    EXPECT_FALSE(scene.item("installedProgress"));

    // A reload of this plug-in: its page shows the indicator, the other's only waits.
    call("reloadPlugin", "dev.test.view");
    EXPECT_TRUE(scene.item("installedProgress"));
    for (const char* button : {"installedToggleButton", "installedReloadButton", "installedTrashButton"})
        EXPECT_FALSE(enabled(button)) << button;
    EXPECT_TRUE(enabled("installedRevealButton"));
    // Busy is one state for the whole pane: the other plug-in's buttons are off as well, but the
    // indicator belongs only to the page of the plug-in being reloaded.
    call("selectInstalled", "dev.test.other");
    EXPECT_FALSE(scene.item("installedProgress"));
    EXPECT_FALSE(enabled("installedTrashButton"));
    EXPECT_FALSE(scene.item("permissionChip"));
    EXPECT_FALSE(scene.item("installedPermissionsCaption"));
    ASSERT_TRUE(waitFor([&] { return !market()->property("busy").toBool(); }));
    EXPECT_TRUE(enabled("installedTrashButton"));

    // Disabled: "启用" and no "重新加载".
    scene.click(scene.item("installedToggleButton"));
    ASSERT_TRUE(waitFor([&] { return !market()->property("busy").toBool() && text("installedToggleButton") == "启用"; }));
    EXPECT_FALSE(scene.item("installedReloadButton"));

    // An operation on all plug-ins ("*") disables every button and shows no indicator.
    scene.click(scene.item("marketBackButton"));
    // Invoked without the settle that call() adds, so the busy id is read straight after the
    // start, before the event loop can finish the work.
    QMetaObject::invokeMethod(market(), "reloadAllPlugins");
    ASSERT_EQ(market()->property("busyPluginID").toString(), "*");
    for (const char* button : {"libraryInstallFileButton", "libraryInstallFolderButton", "libraryRefreshButton"})
        EXPECT_FALSE(enabled(button)) << button;
    QMetaObject::invokeMethod(market(), "selectInstalled", Q_ARG(QString, "dev.test.view"));
    for (const char* button : {"installedToggleButton", "installedReloadButton", "installedTrashButton"})
        EXPECT_FALSE(enabled(button)) << button;
    EXPECT_FALSE(scene.item("installedProgress"));
    ASSERT_TRUE(waitFor([&] { return !market()->property("busy").toBool(); }));
    QMetaObject::invokeMethod(market(), "handleTopBack");
    scene.settle();
    EXPECT_TRUE(enabled("libraryRefreshButton"));
    // The guide opened before the page is still open.
    EXPECT_TRUE(scene.item("installGuideBody"));

    // A failed operation shows under the header and, on a page without an error of its own, there.
    call("uninstallPlugin", "dev.test.gone");
    ASSERT_TRUE(waitFor([&] { return !market()->property("busy").toBool(); }));
    EXPECT_EQ(market()->property("content").toString(), "library");
    EXPECT_EQ(text("libraryOperationError"), "插件「dev.test.gone」已不在插件目录中。点「刷新」更新列表。");
    call("selectInstalled", "dev.test.other");
    EXPECT_EQ(text("installedError"), "插件「dev.test.gone」已不在插件目录中。点「刷新」更新列表。");
}

TEST_F(PluginMarketPaneTest, TheStoreFeaturesTheKeypadAndItsPagesKeepTheirButtonsDisabled)
{
    scene.load(QSize(1180, 800));
    open("store");
    ASSERT_TRUE(market());
    EXPECT_EQ(text("storeFeaturedName"), "Dorrel Portable Keypad");
    EXPECT_EQ(texts("shelfTileName"), QStringList({"TypeScript Showcase", "Lever Counter"}));
    // Two columns: the second tile stands beside the first.
    const QRectF first = SettingsRootScene::sceneRect(scene.item("shelfTile_dev.qivlet.example.typescript"));
    const QRectF second = SettingsRootScene::sceneRect(scene.item("shelfTile_dev.qivlet.example.lever-counter"));
    EXPECT_EQ(first.top(), second.top());
    // The gap between the tiles is 12, give or take 1 for rounding: a first tile ending at 400
    // puts the second between 411 and 413.
    EXPECT_NEAR(second.left() - first.right(), 12, 1);
    EXPECT_TRUE(enabled("storeSDKExamplesButton"));
    EXPECT_FALSE(enabled("storeUploadButton"));
    EXPECT_EQ(scene.item("storeUploadButton")->property("help").toString(), "即将开放：提交开源插件到社区货架");

    scene.click(scene.item("shelfTile_dev.qivlet.example.lever-counter"));
    EXPECT_EQ(market()->property("content").toString(), "shelfPage");
    EXPECT_EQ(text("productTitle"), "Lever Counter");
    EXPECT_EQ(text("productMeta"), "dev.qivlet.example.lever-counter · v0.1.0");
    EXPECT_EQ(text("shelfRepoPath"), "sdks/typescript/examples/lever-counter");
    EXPECT_EQ(all("permissionChip").size(), 3);
    EXPECT_FALSE(enabled("shelfDownloadButton"));
    EXPECT_FALSE(enabled("shelfInstallButton"));
    EXPECT_EQ(scene.item("shelfInstallButton")->property("help").toString(),
              "即将开放：安装到 ~/.local/share/QivletConfig/plugins/");
    // A click on the disabled button must change nothing, so the page is still the one that was
    // open.
    scene.click(scene.item("shelfInstallButton"));
    EXPECT_EQ(market()->property("content").toString(), "shelfPage");

    scene.click(scene.item("marketBackButton"));
    scene.click(scene.item("storeFeaturedCard"));
    EXPECT_EQ(market()->property("selectedShelfId").toString(), "dev.qivlet.dorrel-keypad");
    EXPECT_EQ(all("permissionChip").size(), 7);
}

// Each chip fits its text on one line: the columns are as wide as the widest chip,
// fewer where it needs it; only a string wider than the whole block wraps, after a "/".
TEST_F(PluginMarketPaneTest, ChipsFitTheirTextsAndOnlyOneWiderThanTheBlockWraps)
{
    struct Case {
        int width;
        const char* permissions;
        int columns;
    };
    // Short strings stand in columns of 120 points; "host/getSwitchState" makes one of
    // 131, "host/registerGlobalHotkey" one of 167 (10-point monospace, 8 points each side).
    const Case cases[] = {
        {245, "'host/log', 'host/pasteText'", 1},
        {246, "'host/log', 'host/pasteText'", 2},
        {267, "'host/log', 'host/getSwitchState'", 1},
        {268, "'host/log', 'host/getSwitchState'", 2},
        {339, "'host/log', 'host/registerGlobalHotkey'", 1},
        {340, "'host/log', 'host/registerGlobalHotkey'", 2},
        {150, "'host/log', 'host/registerGlobalHotkey'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.permissions);
        // A scene of its own for each width, which hides nothing of the fixture's and carries no
        // layout over from the case before.
        SettingsRootScene chips;
        QQmlComponent component(&chips.engine);
        component.setData(QStringLiteral("import QtQuick\nimport QivletConfig\nFlowPermissionChips { width: %1; permissions: [%2] }")
                              .arg(c.width)
                              .arg(QString::fromUtf8(c.permissions))
                              .toUtf8(),
                          QUrl("qrc:/chips.qml"));
        chips.root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(chips.root) << qPrintable(component.errorString());
        // An item made by a component has no place in a window until it gets a visual parent;
        // without one it would not be laid out on screen.
        chips.root->setParentItem(chips.window.contentItem());
        chips.window.resize(400, 200);
        chips.window.show();
        chips.settle();
        QList<QQuickItem*> cells;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* i) {
            if (i->objectName() == "permissionChip")
                cells << i;
            for (QQuickItem* c : i->childItems())
                collect(c);
        };
        collect(chips.root.get());
        ASSERT_EQ(cells.size(), 2);
        // Chips in one row share their y; in a single column the second stands lower.
        const bool sideBySide = SettingsRootScene::sceneRect(cells[1]).y() == SettingsRootScene::sceneRect(cells[0]).y();
        EXPECT_EQ(sideBySide, c.columns > 1);
        EXPECT_LT(cells[0]->width(), cells[1]->width());  // as wide as its text
        for (QQuickItem* cell : cells) {
            EXPECT_LE(cell->width(), c.width);
            // The label is taken as the chip's last child, so an item added after it in the QML
            // would be read in its place.
            QQuickItem* label = cell->childItems().last();
            // Zero-width spaces mark where a line may break and are not seen; they are removed so
            // that the text compares with the plain permission.
            const QString shown = label->property("text").toString().remove(QChar(0x200B));
            // Wider than the block, it breaks after its "/" and nowhere else.
            const bool wraps = shown == QLatin1String("host/registerGlobalHotkey") && c.width < 200;
            EXPECT_EQ(label->property("lineCount").toInt(), wraps ? 2 : 1) << qPrintable(shown);
        }
    }
}
