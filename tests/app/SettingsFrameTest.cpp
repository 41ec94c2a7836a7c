/*
 * Runs the settings window's QML for real and checks that it loads without warnings, lays out to
 * exact pixels and answers clicks. The fixture loads the root view afresh for each test; a click
 * goes to the window at an item's centre, events are processed and a frame is grabbed, and then
 * the tests read the outcome from item properties or from the root's model. Items are looked up by
 * object name, so renaming one in QML breaks the lookup here. The load check needs no scene and
 * works from the module's file list instead.
 */
#include "../ui/TestAppearance.h"
#include "SettingsRootScene.h"

#include "app/ClosedViewMemory.h"
#include "support/QmlLoadCheck.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The root windows and the settings window's views, as paths in the module.
QStringList appFiles()
{
    QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig"));
    // Names come back relative to the folder listed, so the prefix restores the path within the
    // module, as in settings/QivletSettingsRootView.qml.
    for (const QString& file : QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/settings")))
        files << QStringLiteral("settings/") + file;
    return files;
}

// The settings root laid out in a window of the main window's minimum size.
class SettingsFrame : public ::testing::Test {
protected:
    void SetUp() override { scene.load(QSize(1180, 680)); }
    void settle() { scene.settle(); }

    // Hidden items match too, so finding an item here does not prove that it is shown.
    static QQuickItem* find(QQuickItem* from, const QString& name) { return SettingsRootScene::find(from, name, false); }
    QQuickItem* item(const QString& name) const { return find(scene.root.get(), name); }
    QObject* model() const { return scene.model(); }
    static QRectF sceneRect(QQuickItem* i) { return SettingsRootScene::sceneRect(i); }
    void click(QQuickItem* i) { scene.click(i); }
    // Gives the selected rows in the fixed order of the list below, whatever was clicked last. A
    // row that isn't found counts as not selected, so a renamed row fails the comparison instead
    // of crashing.
    QStringList highlightedRows() const
    {
        QStringList rows;
        for (const char* tab : {"hardware", "voiceInput", "agent", "dynamicIsland"}) {
            auto* row = item(QStringLiteral("tabRow_") + tab);
            if (row && row->property("selected").toBool())
                rows << tab;
        }
        return rows;
    }
    QString detailTitle() const
    {
        // Needs a pane that is already loaded: the search starts at the loader's current item, so
        // call this once a click has settled.
        auto* loader = item("detailLoader");
        auto* pane = loader->property("item").value<QQuickItem*>();
        // Panes name their title item differently, so the names are tried in turn and the first
        // match wins. A pane with none of them gives an empty string, which matches no expected
        // title.
        auto* title = find(pane, "scaffoldTitle");
        if (!title)
            title = find(pane, "voiceSectionTitle");
        if (!title)
            title = find(pane, "marketTitle");
        if (!title)
            title = find(pane, "assistantTitle");
        return title ? title->property("text").toString() : QString();
    }

    // Declared before the scene, so the appearance is in place when the engine and window are
    // built, and outlives them on destruction.
    TestAppearance appearance;
    SettingsRootScene scene;
};

}  // namespace

TEST(SettingsFrameQml, EveryComponentLoadsWithoutWarningsInBothAppearances)
{
    const QStringList files = appFiles();
    // An empty file list would let the loops below pass without loading anything.
    ASSERT_TRUE(files.contains("settings/QivletSettingsRootView.qml"));
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        for (const QString& file : files)
            EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", file)), QStringList())
                << qPrintable(file);
    }
}

TEST_F(SettingsFrame, SidebarIsTwoHundredTwentyWideAndTheDetailTakesTheRest)
{
    EXPECT_EQ(sceneRect(item("sidebarColumn")), QRectF(0, 0, 220, 680));
    // The detail starts where the sidebar ends and fills what is left: 1180 - 220 = 960, at full
    // height.
    EXPECT_EQ(sceneRect(item("detailColumn")), QRectF(220, 0, 960, 680));
    // The cards sit at the bottom of the sidebar: user card 16 above the bottom edge,
    // 12 in from both sides.
    const QRectF user = sceneRect(item("userCard"));
    EXPECT_EQ(user.bottom(), 680 - 16);
    EXPECT_EQ(user.left(), 12);
    EXPECT_EQ(user.right(), 220 - 12);
    EXPECT_EQ(sceneRect(item("deviceCard")).bottom(), user.top() - 10);
}

TEST_F(SettingsFrame, TabRowsSelectTheDetailAndExactlyOneIsHighlighted)
{
    EXPECT_EQ(highlightedRows(), QStringList{"hardware"});
    EXPECT_EQ(detailTitle(), "硬件设备");

    const struct {
        const char* tab;
        const char* title;
    } rows[] = {{"voiceInput", "历史记录"}, {"agent", "设备管家"}, {"dynamicIsland", "常驻岛配置"}, {"hardware", "硬件设备"}};
    // Hardware comes last because it is selected at the start; by then another tab is open, so the
    // click has to change something.
    for (const auto& row : rows) {
        click(item(QStringLiteral("tabRow_") + row.tab));
        EXPECT_EQ(highlightedRows(), QStringList{row.tab});
        EXPECT_EQ(detailTitle(), row.title) << row.tab;
    }
}

TEST_F(SettingsFrame, TopBarAndCardsOpenTheirPagesAndTheirTabBringsItBack)
{
    click(item("pluginMarketEntry"));
    EXPECT_EQ(model()->property("detail").toString(), "pluginMarket");
    EXPECT_EQ(detailTitle(), "插件市场");
    // The tab under the market comes back at a click on its row.
    click(item("tabRow_hardware"));
    EXPECT_EQ(model()->property("detail").toString(), "hardware");

    click(item("deviceCard"));
    EXPECT_EQ(model()->property("detail").toString(), "myDevices");
    EXPECT_TRUE(model()->property("showsDeviceDetail").toBool());
    click(item("tabRow_hardware"));
    EXPECT_EQ(model()->property("detail").toString(), "hardware");
    // Leaves my devices open, so the user centre is opened over an overlay page rather than a
    // plain tab.
    click(item("deviceCard"));

    click(item("userCard"));
    EXPECT_TRUE(model()->property("showsUserCenter").toBool());
    // Searched by QObject parentage, unlike the other lookups, which walk the child items.
    auto* sheet = scene.root->findChild<QObject*>("userCenterSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->property("visible").toBool());
    EXPECT_EQ(sheet->property("width").toReal(), 880);
    EXPECT_EQ(sheet->property("height").toReal(), 620);
    // Closing the sheet (Escape) closes the user centre.
    QMetaObject::invokeMethod(sheet, "close");
    settle();
    EXPECT_FALSE(model()->property("showsUserCenter").toBool());
}

// The user centre sheet, built while it is open, gives back what it held once it closes,
// as a pane the detail area lets go does.
TEST_F(SettingsFrame, TheUserCentreClosedAsksForWhatItHeldBack)
{
    // The singleton is taken from the scene's own engine, so this is the object that the loaded
    // QML works with.
    auto* memory = scene.engine.singletonInstance<ClosedViewMemory*>(qmlTypeId("QivletConfig", 1, 0, "ClosedViewMemory"));
    ASSERT_NE(memory, nullptr);
    memory->setRelease([] {});
    // Loading the scene must leave no release pending, or the check after the close would prove
    // nothing.
    ASSERT_FALSE(memory->releasePending()) << "nothing was closed yet";

    click(item("userCard"));
    auto* sheet = scene.root->findChild<QObject*>("userCenterSheet");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->property("visible").toBool());
    EXPECT_FALSE(memory->releasePending()) << "a sheet opened holds what it shows";

    QMetaObject::invokeMethod(sheet, "close");
    settle();
    EXPECT_TRUE(memory->releasePending()) << "the closed sheet's view was let go";
}
