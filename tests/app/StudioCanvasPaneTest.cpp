#include "StudioViewFixture.h"

#include "studio/StudioCanvasInputs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>

#include <memory>

namespace {

using namespace std::chrono_literals;

class StudioCanvasPaneTest : public StudioViewFixture {};

}  // namespace

TEST_F(StudioCanvasPaneTest, EmbeddedPaneDrivesTheStudio)
{
    show(QivletStudioPresentation::embeddedClient);
    EXPECT_EQ(text("deviceName"), sim.keyboard.name());
    EXPECT_TRUE(item("modeVsAgentTip")->property("isActive").toBool());
    EXPECT_FALSE(item("modeTabStrip"));

    // The lever on the canvas selects its part and flips the shown position.
    const QString before = studio->canvas()->switchTitle();
    agent.calls.clear();
    click("hotspot.toggleSwitch");
    EXPECT_EQ(studio->selectedPart(), QivletStudioPart::toggleSwitch);
    EXPECT_NE(studio->canvas()->switchTitle(), before);
    EXPECT_TRUE(agent.calls.filter(QStringLiteral("override=")).size() == 1);

    // The mode key and the segments choose the mode.
    click("modeKey");
    EXPECT_EQ(studio->selectedMode(), QivletModeSlot::mode1);
    EXPECT_TRUE(item("modeHelpButton"));
    click("modeSegment_3");
    EXPECT_EQ(studio->selectedMode(), QivletModeSlot::mode3);
    EXPECT_FALSE(item("modeHelpButton"));
    EXPECT_EQ(text("modeGuidance"), QStringLiteral("自定义模式：可自由配置所有按键和灯效。"));

    // The status bar: part and mode, no standalone buttons; no top bar.
    EXPECT_FALSE(item("standaloneTopBar"));
    EXPECT_EQ(text("statusMessage"), studio->syncStatusMessage());
    EXPECT_FALSE(item("statusButton_diagnostics"));
    EXPECT_FALSE(item("statusDirtyCount"));
    EXPECT_FALSE(item("statusLastSync"));
}

TEST_F(StudioCanvasPaneTest, EveryPartTabFitsTheEmbeddedInspector)
{
    show(QivletStudioPresentation::embeddedClient, QStringLiteral("zv2"));
    QQuickItem* bar = item("partTabBar");
    ASSERT_TRUE(bar);
    const qreal right = bar->mapToScene(QPointF(bar->width(), 0)).x();
    for (const QString& part : studio->visiblePartsText()) {
        QQuickItem* tab = item("partTab_" + part);
        ASSERT_TRUE(tab) << qPrintable(part);
        EXPECT_LE(tab->mapToScene(QPointF(tab->width(), 0)).x(), right) << qPrintable(part);
    }
}

TEST_F(StudioCanvasPaneTest, StandaloneTabsRenameInPlace)
{
    show(QivletStudioPresentation::standalone);
    click("statusButton_diagnostics");
    EXPECT_TRUE(studio->showsDiagnostics());
    // The diagnostics sheet is modal too.
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(studio->showsDiagnostics());
    click("statusButton_helpCenter");
    EXPECT_TRUE(studio->showsHelpCenter());
    // The help centre is modal: it closes before the tabs are used.
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(studio->showsHelpCenter());
    ASSERT_TRUE(item("statusButton_onboarding"));
    doubleClick("modeTab_1");
    EXPECT_EQ(studio->selectedMode(), QivletModeSlot::mode1);
    ASSERT_EQ(studio->editingModeSlotValue(), 1);
    QQuickItem* field = item("modeNameField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Cursor"));

    key(Qt::Key_Backspace);
    type("s 2");
    key(Qt::Key_Escape);
    settle();
    EXPECT_EQ(studio->editingModeSlotValue(), -1);
    EXPECT_EQ(studio->modeCustomNames().value(1), QStringLiteral("Cursos 2"));
    EXPECT_FALSE(item("modeNameField"));
    EXPECT_EQ(item("modeTab_1")->findChild<QQuickItem*>("modeTabLabel")->property("text").toString(), QStringLiteral("Cursos 2"));

    // A double click on another tab while renaming commits the first.
    doubleClick("modeTab_0");
    type("!");
    doubleClick("modeTab_2");
    EXPECT_EQ(studio->modeCustomNames().value(0), QStringLiteral("Claude!"));
    EXPECT_EQ(studio->editingModeSlotValue(), 2);
    key(Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(studio->editingModeSlotValue(), -1);
    EXPECT_FALSE(studio->modeCustomNames().contains(2));
}

TEST_F(StudioCanvasPaneTest, StandaloneTopBarFitsAndActs)
{
    agent.studioOwnsBluetooth = true;
    agent.installed = true;
    show(QivletStudioPresentation::standalone);
    ASSERT_TRUE(item("standaloneTopBar"));
    QQuickItem* more = item("moreButton");
    ASSERT_TRUE(more);
    EXPECT_LE(more->mapToScene(QPointF(more->width(), 0)).x(), 1180 - 24);
    EXPECT_EQ(item("linkPill")->findChild<QQuickItem*>("pillSubtitle")->property("text").toString(), sim.keyboard.name());
    EXPECT_FALSE(item("connectButton"));

    // Switched on while signed out: the login notice, and the switch is back off.
    click("qivTypeSwitch");
    EXPECT_TRUE(studio->showsQivTypeLoginRequiredToast());
    EXPECT_FALSE(item("qivTypeSwitch")->property("checked").toBool());
    studio->setShowsQivTypeLoginRequiredToast(false);
    settle();

    agent.calls.clear();
    click("installStartButton");
    EXPECT_EQ(agent.calls, (QStringList{QStringLiteral("ownerDaemon"), QStringLiteral("install")}));
    EXPECT_EQ(item("configurationModeBlock")->findChild<QQuickItem*>("blockTitle")->property("text").toString(),
              QStringLiteral("键盘控制中"));

    // The menu closes on Escape, and with the entry chosen.
    QObject* menu = more->findChild<QObject*>("moreMenu");
    ASSERT_TRUE(menu);
    click("moreButton");
    ASSERT_TRUE(menu->property("visible").toBool());
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(menu->property("visible").toBool());
    click("moreButton");
    click("moreMenu_restore");
    EXPECT_EQ(studio->syncStatusMessage(), QStringLiteral("Mode 1 已恢复默认值，等待同步。"));
    EXPECT_FALSE(menu->property("visible").toBool());
    click("moreButton");
    click("moreMenu_deviceInfo");
    EXPECT_TRUE(studio->showsDeviceInfo());
    click("deviceInfoCloseButton");
    EXPECT_FALSE(studio->showsDeviceInfo());

    // Hiding closes the focused window only.
    scene.window().requestActivate();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), &scene.window());
    click("moreButton");
    click("moreMenu_hide");
    EXPECT_FALSE(scene.window().isVisible());
}

TEST_F(StudioCanvasPaneTest, StandaloneTopBarWithEveryButtonShownGivesWayWithItsTitle)
{
    show(QivletStudioPresentation::standalone);
    QQuickItem* title = item("topBarTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->width(), title->implicitWidth()) << "connected, the title shows whole";

    // Away from the keyboard and without the agent, both the connect and the install
    // buttons show: the title is cut short, not the controls past it.
    agent.setStudioOwnsBluetooth(true);
    sim.keyboard.disconnectAll();
    sim.scheduler.advance(1s);
    settle();
    ASSERT_TRUE(item("connectButton"));
    ASSERT_TRUE(item("installStartButton"));
    EXPECT_LT(title->width(), title->implicitWidth());
    QQuickItem* more = item("moreButton");
    EXPECT_LE(more->mapToScene(QPointF(more->width(), 0)).x(), 1180 - 24);
    for (const char* name : {"linkPill", "connectButton", "qivTypeBlock", "configurationModeBlock", "installStartButton",
                             "clearClipboardButton", "moreButton"}) {
        QQuickItem* control = item(QString::fromLatin1(name));
        EXPECT_GE(control->width(), control->implicitWidth()) << name;
    }
}

TEST_F(StudioCanvasPaneTest, HeaderIconsShowTheStudiosValues)
{
    sim.keyboard.setBattery(15);
    show(QivletStudioPresentation::embeddedClient);
    const StudioCanvasInputs* in = studio->canvas();
    ASSERT_TRUE(in->keyboardConnected());
    auto iconsShown = [&] {
        QStringList shown;
        for (int i = 0; QQuickItem* icon = item("deviceStatusIcon_" + QString::number(i)); ++i)
            shown << icon->property("systemName").toString() + " "
                         + QQmlProperty::read(icon, "Accessible.name", qmlContext(icon)).toString();
        return shown;
    };
    const QString lever = in->leverIsAuto() ? "checkmark.circle.fill 自动放行" : "hand.raised.fill 手动确认";
    EXPECT_EQ(iconsShown(), (QStringList{"keyboard.fill 键盘已连接", "battery.25percent 电量 15%", "mic.slash 语音未激活", lever}));

    sim.keyboard.setBattery(80);
    sim.scheduler.advance(6s);
    settle();
    ASSERT_EQ(in->batteryLevel(), 80);
    EXPECT_EQ(iconsShown().value(1), "battery.75percent 电量 80%");

    sim.keyboard.disconnectAll();
    sim.scheduler.advance(1s);
    settle();
    ASSERT_FALSE(in->keyboardConnected());
    EXPECT_EQ(iconsShown(), (QStringList{"keyboard 等待设备", "antenna.radiowaves.left.and.right 等待设备连接",
                                         "mic.slash 语音未激活"}));
}

// A tab hovered while its bar leaves the window (the studio's page replaced by another,
// the tabs of another generation) asks for its tool tip no more: without a window the
// tip would open nowhere, a warning in the log.
TEST(HardwarePartTabBar, AHoveredTabLeavingTheWindowWantsNoToolTip)
{
    QuickScene scene;
    QString error;
    QQuickItem* bar = scene.load("import QivletConfig\nHardwarePartTabBar { width: 400; parts: ['lightBar', 'key1'] }\n", {400, 60}, &error);
    ASSERT_TRUE(bar) << qPrintable(error);
    QQuickItem* tab = scene.findItem(QStringLiteral("partTab_key1"));
    ASSERT_TRUE(tab);
    // As on a desktop with a pointer (the offscreen platform has no hover by default),
    // the tip shown at once as it is once its delay has passed.
    tab->setProperty("hoverEnabled", true);
    QQmlExpression(qmlContext(tab), tab, QStringLiteral("ToolTip.delay = 0")).evaluate();
    const QPointF at = tab->mapToScene(tab->boundingRect().center());
    QMouseEvent move(QEvent::MouseMove, at, scene.window().mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&scene.window(), &move);
    ASSERT_TRUE(tab->property("hovered").toBool());
    QQmlExpression shown(qmlContext(tab), tab, QStringLiteral("ToolTip.visible"));
    EXPECT_TRUE(shown.evaluate().toBool());

    bar->setParentItem(nullptr);
    EXPECT_FALSE(tab->window());
    EXPECT_FALSE(shown.evaluate().toBool());
}
