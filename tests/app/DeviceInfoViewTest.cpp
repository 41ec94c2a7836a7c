/*
 * Loads the my-device QML page into a test scene and checks what it shows and which calls it
 * makes. The fixture hands the page a simulated keyboard link and a recording agent link as
 * context properties. A test then changes the state of either one, publishes the agent's changes,
 * settles, and looks items up by objectName or reads the page's model. Tearing down a fixture test
 * fails it when warnings were logged on the way. The one test outside the fixture loads the QML
 * files of the devices folder one at a time, in light and in dark.
 */
#include "../ui/TestAppearance.h"

#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"
#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/WarningLog.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// A my-device page on the simulated keyboard and a recorded agent link.
class DevicePage : public ::testing::Test {
protected:
    // `connected` false: a new link that has not connected yet; none: the link already made.
    void load(const char* chrome, std::optional<bool> connected = true)
    {
        // The three states of the optional pick the link: true gives a connected one, false a
        // created but unconnected one, and std::nullopt reuses the one sim already holds. The last
        // needs an earlier load in the same test, since sim.link is dereferenced here.
        QivletBLEManager& link = !connected ? *sim.link : *connected ? sim.connected() : sim.create();
        // Both names have to be in the context before the QML below is created, because its
        // bindings read testLink and testAgent.
        scene.engine().rootContext()->setContextProperty(QStringLiteral("testLink"), &link);
        scene.engine().rootContext()->setContextProperty(QStringLiteral("testAgent"), &agent);
        QString error;
        // The chrome name is pasted between QML quotes, so it must be a plain word such as
        // systemForm.
        const QByteArray qml = QByteArray("import QtQuick\nimport QivletConfig\nDeviceInfoView { chrome: \"") + chrome
                               + "\"; width: 620; height: 1300; bleManager: testLink; agentLink: testAgent }\n";
        ASSERT_TRUE(scene.load(qml, QSize(620, 1300), &error)) << qPrintable(error);
        settle();
    }
    void TearDown() override
    {
        // The page goes first, so that warnings logged while it is taken down are counted by the
        // check that follows.
        scene.clear();
        EXPECT_EQ(warnings.lines.join('\n').toStdString(), "");
    }
    void settle()
    {
        // The link's own work comes first, then the events still queued, and last a grabbed frame,
        // which makes the window polish its items. Sizes and positions read straight after a
        // change could otherwise be those of the previous layout.
        sim.settle();
        QCoreApplication::processEvents();
        scene.window().grabWindow();
    }
    // Asked of the page anew at each call, so after a second load it is the new page's model.
    QObject* model() const { return scene.root()->property("model").value<QObject*>(); }
    QObject* popup(const char* name) const { return scene.root()->findChild<QObject*>(QString::fromLatin1(name)); }
    // A popup that was not found counts as closed. A false result therefore does not prove that
    // the popup exists, which is why the tests also see it open at some point.
    static bool opened(QObject* popup) { return popup && popup->property("visible").toBool(); }
    // Items made by loaders and repeaters are found through the item tree.
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        // A null start gives null, so one lookup can start from the result of another, as with the
        // footer inside section_agent.
        if (!from)
            return nullptr;
        if (from->objectName() == name)
            return from;
        // Depth first in child order, and the first match wins. Hidden items are found too: a hit
        // says that the item was made, not that it can be seen.
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name))
                return found;
        return nullptr;
    }
    QQuickItem* item(const QString& name) const { return find(scene.root(), name); }
    QQuickItem* inPopup(const char* popupName, const QString& name) const
    {
        // A popup's content is not under the page's root item in the item tree, so item() would
        // miss it and the search starts at contentItem. The popup itself must exist.
        auto* content = popup(popupName)->property("contentItem").value<QQuickItem*>();
        return find(content, name);
    }

    // Members are destroyed in reverse order: the scene goes before the agent and the link its
    // page refers to, and the warning log outlives them.
    TestAppearance appearance;
    WarningLog warnings;
    SimulatedLink sim;
    RecordingAgentLinkControl agent;
    QuickScene scene;
};

}  // namespace

TEST(DeviceInfoViewQml, EveryPieceLoadsAloneWithoutWarningsInBothAppearances)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/devices"));
    // Two names that must be in the listing guard the loop below, which would pass without
    // checking a thing if the folder came back empty.
    ASSERT_TRUE(files.contains("DeviceInfoView.qml"));
    ASSERT_TRUE(files.contains("CompatLabeledContent.qml"));
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        // Lives for one round of the loop, so the files are loaded while this mode is in force.
        TestAppearance appearance(mode);
        for (const QString& file : files)
            EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "devices/" + file))
                          .join('\n')
                          .toStdString(),
                      "")
                << qPrintable(file);
    }
}

TEST_F(DevicePage, TheChromeChoosesTheLayout)
{
    load("systemForm");
    // The lookup gives null for the other layout, so that one is not built at all rather than
    // built and hidden.
    EXPECT_TRUE(item("formBody"));
    EXPECT_FALSE(item("cardsBody"));
    load("settingsCards");
    EXPECT_FALSE(item("formBody"));
    ASSERT_TRUE(item("cardsScroll"));
    EXPECT_TRUE(item("cardsBody"));
}

TEST_F(DevicePage, TheAgentAlertShowsTheManagersTextAndAnyCloseClearsIt)
{
    // A text set while no page was isItemShown is presented as soon as one is.
    agent.alert = QStringLiteral("Agent 的 systemd 用户单元加载失败：<b>x</b>");
    // Plays the manager's part: the recorder only notes the call, and the alert goes away because
    // the text is reset and published, not because the button was pressed.
    agent.onCall = [this](const QString& call) {
        if (call == "dismissAgentUserAlert") {
            agent.alert.reset();
            agent.publish();
        }
    };
    load("systemForm");
    QObject* alert = popup("agentUserAlert");
    ASSERT_TRUE(opened(alert));
    EXPECT_EQ(alert->property("title").toString(), "Agent");
    EXPECT_EQ(alert->property("message").toString(), "Agent 的 systemd 用户单元加载失败：<b>x</b>");
    EXPECT_EQ(alert->property("messageFormat").toInt(), 0);  // Text.PlainText: isItemShown verbatim

    // The button's objectName ends in its title, and clicked is invoked by name, without a mouse
    // event.
    QMetaObject::invokeMethod(inPopup("agentUserAlert", "alertButton_好"), "clicked");
    settle();
    // Comparing the whole list also rules out a second dismissal sent by the popup's own closing.
    EXPECT_EQ(agent.calls, QStringList{"dismissAgentUserAlert"});
    EXPECT_FALSE(opened(alert));

    // The next text brings it back.
    agent.alert = QStringLiteral("尚未安装 Agent 的 systemd 用户单元。请先点「安装并启用」。");
    agent.publish();
    settle();
    EXPECT_TRUE(opened(alert));
}

TEST_F(DevicePage, ChoosingTheDaemonBeforeInstallingShowsTheInstallFirstAlertOnly)
{
    load("settingsCards");
    QObject* alert = popup("agentRequiredAlert");
    EXPECT_FALSE(opened(alert));
    QMetaObject::invokeMethod(model(), "selectBluetoothOwner", Q_ARG(QString, QStringLiteral("agentDaemon")));
    settle();
    ASSERT_TRUE(opened(alert));
    EXPECT_EQ(alert->property("title").toString(), "需要先安装 Agent");
    // Matched from the closing font tag onwards, which leaves the markup ahead of the program's
    // name open to change.
    EXPECT_TRUE(alert->property("message").toString().contains("qivletconfig-agent</font> 前，请先在下方完成「安装并启用」，生成 Agent 的 systemd 用户单元。"));
    QMetaObject::invokeMethod(inPopup("agentRequiredAlert", "alertButton_好"), "clicked");
    settle();
    EXPECT_FALSE(opened(alert));
    // Closing has to reach the model's flag as well as the popup.
    EXPECT_FALSE(model()->property("showAgentRequiredForAgentBLE").toBool());
    // The empty list shows that the refused choice stopped at the model: no owner change and no
    // dismissal reached the agent link.
    EXPECT_EQ(agent.calls, QStringList());
}

TEST_F(DevicePage, TheLogSheetFollowsShowAgentLogAndClosingItClearsTheFlag)
{
    load("settingsCards");
    QObject* sheet = popup("agentLogSheet");
    EXPECT_FALSE(opened(sheet));
    // A panel number set before the sheet opens, to be found unchanged after the sheet was closed
    // and opened again.
    model()->setProperty("agentLogPanel", 5);
    model()->setProperty("showAgentLog", true);
    settle();
    ASSERT_TRUE(opened(sheet));
    auto* content = sheet->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(QSizeF(content->width(), content->height()), QSizeF(540, 380));

    // Closed on the popup itself and not through the model, so the cleared flag proves the way
    // back from the sheet to showAgentLog.
    QMetaObject::invokeMethod(sheet, "close");
    settle();
    EXPECT_FALSE(model()->property("showAgentLog").toBool());
    // Reopening on the same page keeps the panel.
    model()->setProperty("showAgentLog", true);
    settle();
    EXPECT_TRUE(opened(sheet));
    EXPECT_EQ(model()->property("agentLogPanel").toInt(), 5);
}

namespace {

// QQuickItem::isVisible is also false when an ancestor is hidden, and a missing item counts as not
// shown. A negative check thus accepts both an item that was not made and one that is hidden.
bool isItemShown(QQuickItem* item)
{
    return item && item->isVisible();
}

// Invokes clicked by name, so the button may lie outside the visible part of a scrolled page. The
// assertion names a button that was not found instead of passing null on.
void press(QQuickItem* deviceButton)
{
    ASSERT_TRUE(deviceButton);
    QMetaObject::invokeMethod(deviceButton, "clicked");
}

}  // namespace

TEST_F(DevicePage, FormSectionsFollowTheConnectionAndTheInstallation)
{
    load("systemForm");
    EXPECT_TRUE(isItemShown(item("section_lightTest")));
    EXPECT_EQ(find(item("section_lightTest"), "lightTest_8")->property("text").toString(), "8 会话结束");
    EXPECT_FALSE(isItemShown(item("connectButton")));
    for (const char* name : {"queryButton", "probeButton", "disconnectButton", "pencilButton"})
        EXPECT_TRUE(isItemShown(item(name))) << name;
    EXPECT_FALSE(isItemShown(item("hookRow")));
    // Compared with the model's own text, so the test does not depend on the battery level the
    // simulated keyboard reports.
    EXPECT_EQ(item("infoCell_电量")->property("value").toString(), model()->property("batteryText").toString());
    EXPECT_EQ(item("infoCell_灯光")->property("value").toString(), "关闭");

    // The rename editor opens from the pencil and stays open across a disconnection.
    press(item("pencilButton"));
    settle();
    ASSERT_TRUE(item("nameField"));
    EXPECT_EQ(item("nameField")->width(), 160);
    sim.link->disconnect();
    settle();
    EXPECT_FALSE(model()->property("isConnected").toBool());
    EXPECT_TRUE(item("nameField"));
    // The editor survives the disconnection, but saving is switched off while there is no
    // connection.
    EXPECT_FALSE(item("saveNameButton")->property("actionEnabled").toBool());
    EXPECT_FALSE(isItemShown(item("section_lightTest")));
    EXPECT_TRUE(isItemShown(item("connectButton")));
    EXPECT_FALSE(isItemShown(item("queryButton")));

    // Fields set on the recorder reach the page with publish, so the hook row is checked only
    // after it. With cursorHooks alone set, Cursor's button offers removal and the other tools'
    // buttons offer installation.
    agent.installed = true;
    agent.cursorHooks = true;
    agent.publish();
    settle();
    ASSERT_TRUE(isItemShown(item("hookRow")));
    QStringList labels;
    for (const char* tool : {"claude", "cursor", "codex", "kimi"})
        labels << item(QStringLiteral("hookButton_") + tool)->property("text").toString();
    EXPECT_EQ(labels, QStringList({"安装 Claude Hooks", "移除 Cursor Hooks", "安装 Codex Hooks", "安装 Kimi Hooks"}));
    press(item("hookButton_cursor"));
    press(item("hookButton_claude"));
    press(item("agentLogButton"));
    settle();
    // The log button adds no entry here: it acts through the model's showAgentLog flag, not
    // through the agent link.
    EXPECT_EQ(agent.calls, QStringList({"removeToolHooks:cursor", "installToolHooks:claude"}));
    EXPECT_TRUE(model()->property("showAgentLog").toBool());
    EXPECT_TRUE(opened(popup("agentLogSheet")));
}

TEST_F(DevicePage, TheAgentSectionsFooterNote)
{
    const QString second = "已由本 App 占用蓝牙：要让 Agent 接管，请将「蓝牙连接」选为 qivletconfig-agent。";
    const QString missing = "发版包内未包含 qivletconfig-agent，无法使用守护进程。请用完整的 Qivlet Studio 安装（qivletconfig-agent 与 QivletConfig 在同一目录）或联系开发者。";
    // The rows encode a precedence. A missing executable gives the warning whether or not the
    // agent is installed. With the executable there, the takeover hint needs an installed agent,
    // the studio as owner and a daemon that is not running; the remaining rows expect no note.
    const struct {
        bool installed;
        BluetoothConnectionOwner owner;
        bool running;
        bool executable;
        QString note;
        bool warns;
    } cases[] = {
        {false, BluetoothConnectionOwner::qivletStudio, false, true, "", false},
        {false, BluetoothConnectionOwner::qivletStudio, false, false, missing, true},
        {true, BluetoothConnectionOwner::qivletStudio, false, false, missing, true},
        {true, BluetoothConnectionOwner::qivletStudio, false, true, second, false},
        {true, BluetoothConnectionOwner::qivletStudio, true, true, "", false},
        {true, BluetoothConnectionOwner::agentDaemon, false, true, "", false},
        {true, BluetoothConnectionOwner::agentDaemon, true, true, "", false},
    };
    load("systemForm");
    // Found once and kept for the whole loop: the cases change one living page, so they also test
    // that a note goes away again when the next row wants none.
    QQuickItem* footer = find(item("section_agent"), "sectionFooter");
    ASSERT_TRUE(footer);
    for (const auto& c : cases) {
        agent.installed = c.installed;
        agent.owner = c.owner;
        agent.running = c.running;
        agent.executablePresent = c.executable;
        agent.publish();
        settle();
        // A hidden footer counts as an empty note, whatever text it may still hold.
        EXPECT_EQ(footer->isVisible() ? footer->property("text").toString() : QString(), c.note) << c.installed << c.running;
        EXPECT_EQ(item("section_agent")->property("footerWarns").toBool(), c.warns);
        // 启动/停止 only while the daemon owns the keyboard; 卸载 always.
        if (c.installed) {
            EXPECT_EQ(item("startStopButton")->property("actionEnabled").toBool(),
                      c.owner == BluetoothConnectionOwner::agentDaemon);
            EXPECT_TRUE(item("uninstallButton")->property("actionEnabled").toBool());
        } else {
            EXPECT_TRUE(isItemShown(item("installButton")));
        }
    }
}
TEST_F(DevicePage, LabeledRowsKeepTheirContentAtTheTrailingEdgeWithinTheForm)
{
    load("systemForm");
    for (const char* row : {"connectionStatus", "deviceUUID", "charBadge_NOTIFY", "deviceName"}) {
        QQuickItem* content = item(row);
        ASSERT_TRUE(content) << row;
        QQuickItem* group = item("section_link");
        // The row's rectangle is moved into the section's coordinates, since its own x is relative
        // to a nested parent. In a group 600 wide the right edge has to lie between 548 (600 - 12
        // - 40) and 588.5 (600 - 12 + 0.5).
        const QRectF inForm = content->mapRectToItem(group, QRectF(0, 0, content->width(), content->height()));
        EXPECT_LE(inForm.right(), group->width() - 12 + 0.5) << row;
        EXPECT_GE(inForm.right(), group->width() - 12 - 40) << row;  // pushed to the trailing side
    }
}

TEST_F(DevicePage, TheCardsShowTheirDiagnosticsOnlyWhenOpened)
{
    load("settingsCards");
    for (const char* card : {"card_basic", "card_bluetooth", "card_info", "card_agent"})
        EXPECT_TRUE(isItemShown(item(card))) << card;
    EXPECT_EQ(find(item("card_agent"), "cardTitle")->property("text").toString(), "系统 · Agent");
    // A null lookup: the light test and the log are not even built until the expander is opened.
    EXPECT_FALSE(item("lightTestGrid"));
    EXPECT_FALSE(item("logBlock"));
    EXPECT_FALSE(isItemShown(item("agentLogRow")));
    EXPECT_FALSE(isItemShown(item("missingExecutable")));

    press(item("diagnosticsDisclosure"));
    settle();
    EXPECT_TRUE(model()->property("showDiagnosticsExpanded").toBool());
    ASSERT_TRUE(item("logBlock"));
    EXPECT_TRUE(isItemShown(item("lightTestGrid")));

    // A disconnection takes the light test away, the log stays and the expander stays open.
    sim.link->disconnect();
    settle();
    EXPECT_FALSE(isItemShown(item("lightTestGrid")));
    EXPECT_TRUE(isItemShown(item("logBlock")));

    agent.installed = true;
    // Two independent facts: installed brings the log row, and the absent executable brings the
    // text checked below.
    agent.executablePresent = false;
    agent.publish();
    settle();
    EXPECT_TRUE(isItemShown(item("agentLogRow")));
    EXPECT_EQ(item("missingExecutable")->property("text").toString(), "发版包内未包含 qivletconfig-agent，无法使用守护进程。");
    press(item("agentLogButton"));
    settle();
    EXPECT_TRUE(opened(popup("agentLogSheet")));
}

TEST_F(DevicePage, TheFormLogStartsAtItsTopAndFollowsNewLinesAlsoWhenFull)
{
    load("systemForm", false);
    // 240 lines are more than the 200 rows the list shows, so the log is full before the second
    // page is built.
    for (int i = 0; i < 240; ++i)
        sim.link->appendLog(QStringLiteral("line %1").arg(i));
    settle();
    // The same link with its full log, under a new page: this one has to begin at the top and not
    // at the newest line.
    load("systemForm", std::nullopt);
    QQuickItem* list = item("logList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 200);
    EXPECT_TRUE(list->property("atYBeginning").toBool());

    sim.link->appendLog(QStringLiteral("newest"), true);
    settle();
    // The count is 200 before and after, so following the newest line cannot hang on a change of
    // the count.
    EXPECT_EQ(list->property("count").toInt(), 200);
    // The newest row's bottom at the list's bottom edge.
    EXPECT_NEAR(list->property("contentY").toDouble() + list->height(), list->property("contentHeight").toDouble(), 0.5);

    press(item("clearLogButton"));
    settle();
    EXPECT_EQ(list->property("count").toInt(), 0);
    sim.link->appendLog(QStringLiteral("after clear"));
    settle();
    // One row, so the lines from before the clearing do not come back with the next one.
    EXPECT_EQ(list->property("count").toInt(), 1);
}
