/*
 * Checks a strip of three buttons twice, first as a bare model and then as a QML view driven by
 * clicks. The model turns a muted flag and an accent colour into symbols, tints and labels, and
 * turns a press by index into a signal. A press on the sound button reports the inverse of the
 * flag shown; the host may store that report, and the stored key, not the report, decides whether
 * a sound is heard. InstalledSystemSound stands in each test that presses or clicks, as its call
 * list is where sounds are read from.
 */
#include "InstalledSystemSound.h"

#include "app/island/NimboBarIslandMenuBarModel.h"
#include "app/island/NimboBarIslandSoundSettings.h"
#include "foundation/UserDefaults.h"
#include "support/QuickScene.h"

#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Button = NimboBarIslandMenuBarModel::Button;

const QString kMenuMutedKey = QString::fromLatin1(NimboBarIslandSoundSettings::soundMutedKey);

// Replaces the alpha whatever it was before; the colour is taken by value, so the caller's own
// stays unchanged.
QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

TEST(IslandMenuBarModel, TheSoundButtonShowsTheSwitchAndTheOthersStayQuiet)
{
    const QColor orange(0xFF, 0x9F, 0x0A);
    const QColor quiet = withAlpha(Qt::white, 0.62f);
    const QList<Button> on = NimboBarIslandMenuBarModel::buttons(false, orange);
    const QList<Button> muted = NimboBarIslandMenuBarModel::buttons(true, orange);
    // The label names what a press will do, not the present state: the sounding speaker offers to
    // turn the sound off, and the slashed one below offers to turn it on.
    EXPECT_EQ(on, (QList<Button>{{"speaker.wave.2.fill", quiet, "关闭提示音"},
                                 {"gearshape.fill", quiet, "打开客户端主界面"},
                                 {"power", quiet, "退出应用"}}));
    EXPECT_EQ(muted.value(0), (Button{"speaker.slash.fill", withAlpha(orange, 0.92f), "开启提示音"}));
    EXPECT_EQ(muted.mid(1), on.mid(1));
}

TEST(IslandMenuBarModel, TheSwitchReportsTheInverseAndPlaysOnlyWhenTurnedOnWithTheStoredKeyOn)
{
    // The host stores the report (a binding to the key), or keeps a copy of its own.
    struct Case {
        const char* name;
        bool shown;                   // what the bar is bound to
        std::optional<bool> stored;   // the key, none: absent
        bool hostStores;
        QStringList sounds;
    };
    // Take the last row: the bar shows muted, so the press reports false, but the host keeps that
    // to itself and the key still says muted, hence no sound. In the second row the same report is
    // stored, the key turns to false and the sound plays.
    const Case cases[] = {
        {"turned off", false, std::nullopt, true, {}},
        {"turned on", true, true, true, {"stop Bottle", "play Bottle"}},
        {"a copy turned on while the key says on", true, std::nullopt, false, {"stop Bottle", "play Bottle"}},
        {"a copy turned on while the key says muted", true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstalledSystemSound f;
        // The third row leaves the key absent and still expects a sound, so an absent key counts
        // as not muted.
        if (c.stored)
            UserDefaults::standard().setBool(kMenuMutedKey, *c.stored);
        NimboBarIslandMenuBarModel model;
        model.setSoundMuted(c.shown);
        QList<bool> reported;
        // The store has to happen inside the signal, before the model looks at the key: the second
        // row starts with the key at true and is heard only because this handler has already
        // changed it.
        QObject::connect(&model, &NimboBarIslandMenuBarModel::soundMutedToggled, [&](bool value) {
            reported << value;
            if (c.hostStores)
                NimboBarIslandSoundSettings::storeSoundMuted(value);
        });
        model.press(NimboBarIslandMenuBarModel::SoundButton);
        EXPECT_EQ(reported, QList<bool>{!c.shown});
        EXPECT_EQ(f.sound.calls, c.sounds);
    }
}

TEST(IslandMenuBarModel, TheOtherButtonsAskForTheMainWindowAndQuit)
{
    InstalledSystemSound f;
    NimboBarIslandMenuBarModel model;
    QSignalSpy main(&model, &NimboBarIslandMenuBarModel::openMainWindowRequested);
    QSignalSpy quit(&model, &NimboBarIslandMenuBarModel::quitRequested);
    QSignalSpy toggled(&model, &NimboBarIslandMenuBarModel::soundMutedToggled);
    model.press(NimboBarIslandMenuBarModel::MainWindowButton);
    model.press(NimboBarIslandMenuBarModel::QuitButton);
    // Indexes just outside 0 to 2 must be ignored, without a signal or a sound.
    model.press(3);
    model.press(-1);
    EXPECT_EQ(main.count(), 1);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_TRUE(f.sound.calls.isEmpty());
}

TEST(IslandMenuBar, ThreeRoundButtonsThatStoreThroughTheHostAndPlayOnlyWhenTurnedOn)
{
    InstalledSystemSound f;
    QuickScene scene;
    QString error;
    QQuickItem* host = scene.load(R"qml(
import QtQuick
import QivletConfig
Item {
    property int opened: 0
    property int quits: 0
    NimboBarIslandMenuBar {
        objectName: "menuBar"
        isSoundMuted: NimboBarIslandSoundSettings.soundMuted
        onSoundMutedToggled: value => NimboBarIslandSoundSettings.soundMuted = value
        openMainWindowAction: () => parent.opened++
        quitAction: () => parent.quits++
    }
}
)qml",
                                  QSize(120, 40), &error);
    ASSERT_TRUE(host) << qPrintable(error);
    QQuickItem* bar = scene.find("menuBar");
    ASSERT_TRUE(bar);
    // Three buttons of 22 and two gaps of 8 make 82; the third button therefore starts at 2 * (22
    // + 8) = 60, as checked below.
    EXPECT_EQ(bar->width(), 3 * 22 + 2 * 8);
    EXPECT_EQ(bar->height(), 22);
    QQuickItem* sound = scene.findItem("islandMenuButton_0");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->property("systemName").toString(), "speaker.wave.2.fill");
    // An attached property is not found by QObject::property, so it is read through QQmlProperty
    // with the item's own context.
    EXPECT_EQ(QQmlProperty::read(sound, "Accessible.name", qmlContext(sound)).toString(), "关闭提示音");
    EXPECT_EQ(scene.findItem("islandMenuButton_2")->x(), 60);

    scene.click(sound);  // off: stored, silent
    EXPECT_EQ(UserDefaults::standard().boolValue(kMenuMutedKey), true);
    EXPECT_TRUE(f.sound.calls.isEmpty());
    EXPECT_EQ(sound->property("systemName").toString(), "speaker.slash.fill");
    EXPECT_EQ(QQmlProperty::read(sound, "Accessible.name", qmlContext(sound)).toString(), "开启提示音");

    scene.click(sound);  // on again: stored, and heard once
    EXPECT_EQ(UserDefaults::standard().boolValue(kMenuMutedKey), false);
    // The list runs from the start of the test, so this also holds both clicks together to one
    // stop and one play.
    EXPECT_EQ(f.sound.calls, (QStringList{"stop Bottle", "play Bottle"}));

    scene.click(scene.findItem("islandMenuButton_1"));
    scene.click(scene.findItem("islandMenuButton_2"));
    EXPECT_EQ(host->property("opened").toInt(), 1);
    EXPECT_EQ(host->property("quits").toInt(), 1);
}
