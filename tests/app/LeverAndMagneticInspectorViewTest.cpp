/*
 * Runs the studio's inspector panel in a QML scene with no keyboard connected, for the toggle
 * switch and for the modules on the magnetic port. showPart builds the studio, loads the dispatch
 * item and hands it the studio. The tests then click items by name and compare what is visible,
 * what the studio's module state holds and which calls the fixture's agent recorded. The scene is
 * read only after settle has let a change reach it, and both tests end by requiring that QML gave
 * no warnings.
 */
#include "../studio/StudioFixture.h"

#include "studio/MagneticModuleInspectorViewModel.h"
#include "support/QuickScene.h"

#include <QMouseEvent>

namespace {

class LeverAndMagneticInspectorViewTest : public StudioFixture {
protected:
    // The inspector dispatch of an offline studio with `part` selected.
    QQuickItem* showPart(QivletStudioPart part, const QString& generation)
    {
        // The generation and the silent keyboard are set before makeStudio, so the studio starts
        // offline and never sees a connection.
        setGeneration(generation);
        sim.keyboard.setAdvertising(false);
        auto& s = makeStudio();
        s.setSelectedPart(part);
        // Connected before the load, so warnings raised while the QML is being built are collected
        // too.
        QObject::connect(&scene.engine(), &QQmlEngine::warnings, &scene.engine(), [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings << e.toString();
        });
        QQuickItem* dispatch =
            scene.load("import QtQuick\nimport QivletConfig\nQivletStudioInspectorDispatch { width: 320 }\n", QSize(320, 900));
        // A failed load leaves this null, and the ASSERT_TRUE around showPart then stops the test.
        if (dispatch)
            dispatch->setProperty("studio", QVariant::fromValue<QObject*>(&s));
        settle();
        return dispatch;
    }
    void settle()
    {
        QCoreApplication::processEvents();
        // Grabbing the window renders a frame, so layout is up to date before positions are used.
        scene.window().grabWindow();
    }
    QQuickItem* item(const QString& name) { return scene.findItem(name); }
    bool shown(const QString& name)
    {
        // A missing item counts as not shown, so a negative check also passes for an item that was
        // never created.
        QQuickItem* i = item(name);
        return i && i->isVisible();
    }
    void click(const QString& name)
    {
        QQuickItem* i = item(name);
        // ASSERT_TRUE leaves only this helper: after a missing item the calling test is marked
        // failed but runs on.
        ASSERT_TRUE(i) << qPrintable(name);
        scene.click(i);
        settle();
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // Qt's convention: a move names no button of its own and reports the held ones in buttons,
        // while a release names the left button with none still held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, scene.window().mapToGlobal(at), button, buttons, {});
        QCoreApplication::sendEvent(&scene.window(), &event);
    }

    QuickScene scene;
    QStringList warnings;
};

TEST_F(LeverAndMagneticInspectorViewTest, TheLeverCardsFollowTheAgentAndTheirButtonsCallItOnce)
{
    ASSERT_TRUE(showPart(QivletStudioPart::toggleSwitch, QStringLiteral("zv1")));
    ASSERT_TRUE(item("switchInspector"));
    EXPECT_EQ(item("switchPositionTitle")->property("text").toString(), QStringLiteral("手动批准"));
    EXPECT_TRUE(shown("switchAutoApprovalWarning"));
    EXPECT_TRUE(shown("switchInstallButton"));
    EXPECT_FALSE(shown("switchStartButton"));
    agent.calls.clear();
    click("switchInstallButton");
    EXPECT_EQ(agent.calls, QStringList{"install"});

    agent.installed = true;
    // While the studio owns Bluetooth the start button is visible but disabled; it can be clicked
    // once the owner changes.
    agent.studioOwnsBluetooth = true;
    emit agent.isInstalledChanged();
    settle();
    EXPECT_FALSE(shown("switchInstallButton"));
    EXPECT_TRUE(shown("switchStartButton"));
    EXPECT_FALSE(item("switchStartButton")->isEnabled());
    agent.studioOwnsBluetooth = false;
    emit agent.bluetoothOwnerChanged();
    settle();
    click("switchStartButton");
    EXPECT_EQ(agent.calls, (QStringList{"install", "start"}));

    agent.running = true;
    // Set before the one signal below, so the view finds both values when it updates.
    agent.hooks = true;
    emit agent.isRunningChanged();
    settle();
    EXPECT_FALSE(shown("switchChecklist"));
    EXPECT_FALSE(shown("switchAgentButtons"));
    EXPECT_EQ(item("switchReadinessText")->property("text").toString(),
              QStringLiteral("Agent 就绪：Claude / Cursor / Codex / Kimi 可随拨杆走批准。"));
    EXPECT_EQ(warnings, QStringList());
}

TEST_F(LeverAndMagneticInspectorViewTest, ModulesAttachShowTheirControlsAndOperateThem)
{
    ASSERT_TRUE(showPart(QivletStudioPart::magneticPort, QStringLiteral("zv2")));
    EXPECT_TRUE(shown("magneticEmptyNotice"));
    EXPECT_FALSE(shown("magneticControlSection"));
    EXPECT_FALSE(item("magneticClearButton")->isEnabled());

    click("magneticModuleCard_3");
    EXPECT_FALSE(shown("magneticEmptyNotice"));
    EXPECT_TRUE(shown("magneticControlSection"));
    EXPECT_EQ(studio->magneticModuleState().attachedType, MagneticModuleType::knob);
    click("stepUp");
    click("stepUp");
    EXPECT_EQ(studio->magneticModuleState().knobDelta, 2);
    click("magneticResetButton");
    EXPECT_EQ(studio->magneticModuleState().knobDelta, 0);

    click("magneticModuleCard_5");
    click("magneticDPad_center");
    EXPECT_EQ(item("magneticDPadDirection")->property("text").toString(), QStringLiteral("当前方向：●"));

    click("magneticModuleCard_1");
    agent.calls.clear();
    click("magneticSyncButton");
    EXPECT_EQ(agent.calls.filter("override=").size(), 1);
    EXPECT_EQ(item("magneticTogglePosition")->property("text").toString(), QStringLiteral("当前：手动批准"));

    // The joystick: a press on the stick and a drag 27 points right and 54 up of the
    // pad's centre on a 140-point-high pad.
    click("magneticModuleCard_2");
    QQuickItem* pad = item("magneticJoystickPad");
    QQuickItem* stick = item("magneticJoystickStick");
    ASSERT_TRUE(pad && stick);
    // The drag below is given in fixed points, so its expected readout is tied to this pad height.
    ASSERT_EQ(pad->height(), 140);
    const QPointF centre = pad->mapToScene(QPointF(pad->width() / 2, pad->height() / 2));
    mouse(QEvent::MouseButtonPress, stick->mapToScene(QPointF(stick->width() / 2, stick->height() / 2)), Qt::LeftButton);
    mouse(QEvent::MouseMove, centre + QPointF(13, -27), Qt::LeftButton);
    mouse(QEvent::MouseMove, centre + QPointF(27, -54), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre + QPointF(27, -54), Qt::NoButton);
    settle();
    // 27 points give 50, so on a linear scale 54 points give 100. Up counts as positive although
    // scene y grows downwards, and the reading stays after the release.
    EXPECT_EQ(item("magneticJoystickReadout")->property("text").toString(), QStringLiteral("X: 50  Y: 100"));

    click("magneticClearButton");
    EXPECT_TRUE(shown("magneticEmptyNotice"));
    // Clearing detaches the module but keeps its last reading.
    EXPECT_EQ(studio->magneticModuleState().joystickX, 50);
    EXPECT_EQ(warnings, QStringList());
}

}  // namespace
