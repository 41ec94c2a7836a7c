#include "../ui/TestAppearance.h"
#include "SettingsRootScene.h"

#include "plugins/PluginPackageFixture.h"
#include "plugins/PluginRuntime.h"
#include "support/QmlLoadCheck.h"

#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)

// The market pane in the settings root, over the application's runtime (its root is
// under this test program's home): the frame's navigation, the approval alert and
// the permission chips.

namespace {

using namespace PluginPackageFixture;

class PluginMarketPaneTest : public ::testing::Test {
protected:
    SettingsRootScene scene;
    QTemporaryDir sources;

    ~PluginMarketPaneTest() override { QDir(pluginsRoot() + "/dev.test.view").removeRecursively(); }

    static QString pluginsRoot() { return PluginRuntime::shared().manager().pluginsRoot(); }
    void open(const QString& section)
    {
        QMetaObject::invokeMethod(scene.model(), "openPluginMarket", Q_ARG(QString, section));
        scene.settle();
    }
    QObject* market()
    {
        QQuickItem* pane = scene.item("pluginMarketPane");
        return pane ? pane->property("model").value<QObject*>() : nullptr;
    }
    QString text(const char* name)
    {
        QQuickItem* i = scene.item(name);
        return i ? i->property("text").toString() : QStringLiteral("(hidden)");
    }
    bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(
            [&] {
                scene.settle();
                return condition();
            },
            20000);
    }
    void key(int code)
    {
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
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/qml/pluginmarket"));
    ASSERT_TRUE(files.contains("QivletPluginMarketPane.qml"));
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        for (const QString& file : files)
            EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "qml/pluginmarket/" + file)).join('\n').toStdString(),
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
    open("store");
    EXPECT_EQ(market()->property("content").toString(), "store");
    EXPECT_EQ(text("marketTitle"), "开源市场");
    EXPECT_FALSE(scene.item("marketPageLoader"));

    scene.click(scene.item("marketBackButton"));
    scene.click(scene.item("marketBackButton"));
    EXPECT_FALSE(scene.model()->property("showsPluginMarket").toBool());
    EXPECT_FALSE(scene.item("pluginMarketPane"));
    // Unknown sections never reach the root.
    scene.model()->setProperty("pluginMarketSection", "elsewhere");
    EXPECT_EQ(scene.model()->property("pluginMarketSection").toString(), "mine");
}

TEST_F(PluginMarketPaneTest, TheApprovalAlertClosesByEscapeAndByCancelAndInstallsNothing)
{
    const QString folder = sources.filePath("dev");
    writeManifest(folder, "dev.test.view", "1.0.0", helper("plugin-echo"));
    scene.load(QSize(1180, 800));
    scene.window.requestActivate();
    open("mine");
    ASSERT_TRUE(market());

    for (const char* close : {"escape", "cancel"}) {
        SCOPED_TRACE(close);
        QMetaObject::invokeMethod(market(), "preparePluginInstallFromUrl", Q_ARG(QUrl, QUrl::fromLocalFile(folder)));
        ASSERT_TRUE(waitFor([&] { return market()->property("hasPendingInstall").toBool(); }))
            << qPrintable(market()->property("operationError").toString());
        EXPECT_EQ(text("alertTitle"), "安装 Package？");
        EXPECT_TRUE(text("alertMessage").startsWith("ID：dev.test.view\n版本：1.0.0 · API v1\n来源：开发文件夹"));
        ASSERT_TRUE(scene.item("alertButton_安装并运行"));
        if (QString(close) == "escape")
            key(Qt::Key_Escape);
        else
            scene.click(scene.item("alertButton_取消"));
        EXPECT_FALSE(market()->property("hasPendingInstall").toBool());
        EXPECT_FALSE(scene.item("alertTitle"));
    }
    EXPECT_FALSE(QDir(pluginsRoot() + "/dev.test.view").exists());
}

TEST_F(PluginMarketPaneTest, ChipsStandInOneColumnUntilTwoFitAndLongOnesWrap)
{
    for (const auto& [width, secondX] : {std::pair{245, 0.0}, std::pair{246, 126.0}}) {
        SettingsRootScene chips;
        QQmlComponent component(&chips.engine);
        component.setData(QStringLiteral("import QtQuick\nimport QivletConfig\nFlowPermissionChips { width: %1; permissions: "
                                         "['host/log', 'host/getSwitchState', 'host/registerGlobalHotkey/with/a/very/long/name'] }")
                              .arg(width)
                              .toUtf8(),
                          QUrl("qrc:/chips.qml"));
        chips.root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(chips.root) << qPrintable(component.errorString());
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
        ASSERT_EQ(cells.size(), 3) << width;
        EXPECT_EQ(SettingsRootScene::sceneRect(cells[1]).x(), secondX) << width;
        const qreal column = width == 245 ? 245 : 120;
        EXPECT_LT(cells[0]->width(), cells[1]->width());  // as wide as its text
        EXPECT_LE(cells[2]->width(), column);
        EXPECT_GT(cells[2]->height(), cells[0]->height() * 1.5) << "the long one wraps inside its chip";
    }
}
