/*
 * Checks where the callbacks of a NimboBarState lead once wireNimboBarNavigation has set them. The
 * fixture gathers the reopen call and the router's notifications in one list, so a test sees their
 * order as well as their content. One test runs through the callbacks by name; the other destroys
 * the speech service between wiring and use.
 */
#include "../studio/FakeStudioVoice.h"
#include "InstalledSystemSound.h"

#include "app/island/NimboBarNavigationWiring.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarState.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The router's notifications on a centre of the test's own, and the sounds recorded.
struct WiringFixture : InstalledSystemSound {
    // The centre is set through a static call and so outlasts the fixture unless it is reset. The
    // destructor puts back null while the member still exists, so no later test posts to a
    // destroyed centre.
    WiringFixture() { StudioNavigationRouter::setCenter(&center); }
    ~WiringFixture() { StudioNavigationRouter::setCenter(nullptr); }

    NotificationCenter center;
    QStringList events;  // "reopen" and the sections navigated to, in order

    void wire(NimboBarState& state, StudioSpeechService* speech)
    {
        // A part is noted only when the notification carries one, so a plain "navigate approve" in
        // the expectations also says that no part was sent.
        QObject::connect(&center, &NotificationCenter::posted, [this](const QString& name, const QVariantMap& info) {
            if (name == QLatin1String(NavigationNotifications::studioNavigate))
                events << QStringLiteral("navigate ") + info.value(QStringLiteral("section")).toString()
                              + (info.contains(QStringLiteral("part")) ? QStringLiteral(" with a part") : QString());
            else
                events << name;
        });
        wireNimboBarNavigation(state, [this] { events << QStringLiteral("reopen"); }, speech);
    }
};

}  // namespace

TEST(IslandNavigationWiring, EachCallbackReachesItsPlaceAndTheRejectKeyOpensApproval)
{
    WiringFixture f;
    VoiceLog voice;
    FakeSpeech speech(voice);
    NimboBarState state;
    // The island controller's own, set before the wiring; and a lever action to be cleared.
    QStringList controller;
    state.onIslandHoverChanged = [&](bool hovering) { controller << QStringLiteral("hover %1").arg(hovering); };
    state.onIslandCompact = [&] { controller << QStringLiteral("compact"); };
    state.onIslandAppear = [&] { controller << QStringLiteral("appear"); };
    state.onKeySwitch = [&] { controller << QStringLiteral("switch"); };
    f.wire(state, &speech);

    struct Case {
        const char* callback;
        QStringList events;
    };
    // Both approval keys lead to the same section. The last two rows expect no navigation at all;
    // their effects are checked after the loop.
    const Case cases[] = {
        {"onOpenMainWindow", {"reopen"}},
        {"onOpenVoiceAgent", {"reopen", "navigate voiceAgent"}},
        {"onOpenDevice", {"reopen", "navigate device"}},
        {"onOpenApprove", {"reopen", "navigate approve"}},
        {"onOpenOLED", {"reopen", "navigate oled"}},
        {"onOpenVoice", {"reopen", "navigate voice"}},
        {"onKeyApprove", {"reopen", "navigate approve"}},
        {"onKeyReject", {"reopen", "navigate approve"}},
        {"onKeyRecord", {}},
        {"onIslandInteractionSound", {}},
    };
    for (const Case& c : cases) {
        f.events.clear();
        // The result matters for the rows without events: a name that reached no callback would
        // otherwise look like a pass.
        EXPECT_TRUE(state.call(QLatin1String(c.callback))) << c.callback;
        EXPECT_EQ(f.events, c.events) << c.callback;
    }
    // Neither this log nor the sound list is cleared between rows, so one entry here means that a
    // single callback out of the whole table reached the speech service.
    EXPECT_EQ(voice.calls, QStringList{"speech.toggle"});
    EXPECT_TRUE(speech.recording);
    EXPECT_EQ(f.sound.calls, (QStringList{"stop Bottle", "play Bottle"}));

    // The lever key does nothing; the controller's callbacks are its own still.
    EXPECT_FALSE(state.onKeySwitch);
    state.onIslandHoverChanged(true);
    state.onIslandCompact();
    state.onIslandAppear();
    EXPECT_EQ(controller, (QStringList{"hover 1", "compact", "appear"}));
}

TEST(IslandNavigationWiring, TheRecordKeyDoesNothingOnceTheSpeechServiceIsGone)
{
    WiringFixture f;
    VoiceLog voice;
    // Held by pointer so that it can be destroyed in mid-test; the log is a separate object and
    // can still be read afterwards.
    auto speech = std::make_unique<FakeSpeech>(voice);
    NimboBarState state;
    f.wire(state, speech.get());
    speech.reset();
    // The callback outlives the service it was given, so it has to notice the loss itself before
    // using it.
    state.onKeyRecord();
    EXPECT_TRUE(voice.calls.isEmpty());
    EXPECT_TRUE(f.events.isEmpty());
}
