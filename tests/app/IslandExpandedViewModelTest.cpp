/*
 * Tests the model of the live expanded island: the status, title, progress and keys it shows, and
 * what its keys and actions set off. ExpandedView wires the model to a state, fake voice services,
 * a manual scheduler and a notification centre of its own. State callbacks, route updates and
 * navigation notifications go into one log, so tests can check their order, while the calls to the
 * voice services are kept in a log beside it. Callbacks are unset until setCallbacks() runs, which
 * lets a test see the fallbacks too.
 */
#include "../studio/FakeStudioVoice.h"
#include "InstalledSystemSound.h"

#include "app/island/NimboBarIslandExpandedViewModel.h"
#include "app/island/NimboBarIslandSoundSettings.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "island/NimboBarState.h"
#include "navigation/NavigationNotifications.h"
#include "navigation/StudioNavigationRouter.h"
#include "studio/QivletStudioDraft.h"
#include "studio/QivletStudioStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// The expanded island's rules on a fake state and voice services, a recorded sound
// and a manual clock: what it shows, the keys it builds, what each key and action
// does, and the steps of each showing.

namespace {

using namespace std::chrono_literals;
using ExpandedModel = NimboBarIslandExpandedViewModel;
using Status = NimboBarAgentStatus;
using Role = NimboBarKeyPadRole;

// One log of everything the view asks for, in order: the state's callbacks, the
// voice services and the router's notifications.
struct ExpandedLog {
    QStringList events;
};

// Keeps the latest routes for comparison and notes the update in the shared log, which shows where
// it falls among the state's callbacks. The optional is empty until the first update.
class RoutesRelay : public FakeRelay {
public:
    RoutesRelay(VoiceLog& voice, ExpandedLog& log) : FakeRelay(voice), m_log(log) {}
    std::optional<QivletStudioDraft> routes;
    void updateRoutes(const QivletStudioDraft& draft) override
    {
        routes = draft;
        m_log.events << QStringLiteral("routes");
    }

private:
    ExpandedLog& m_log;
};

struct ExpandedView : InstalledSystemSound {
    ExpandedView()
    {
        // The router's centre is static, so one ExpandedView may exist at a time: a second would
        // take over the router, and the first to go would disconnect both.
        StudioNavigationRouter::setCenter(&center);
        QObject::connect(&center, &NotificationCenter::posted, [this](const QString& name, const QVariantMap& info) {
            if (name == QLatin1String(NavigationNotifications::studioNavigate))
                log.events << QStringLiteral("navigate ") + info.value(QStringLiteral("section")).toString();
            else if (name == QLatin1String(NavigationNotifications::settingsSelectTab))
                log.events << QStringLiteral("tab ") + info.value(QStringLiteral("tab")).toString();
        });
        model.setState(&state);
    }
    // Leaves the router without a pointer to the centre that is about to be destroyed with this
    // object.
    ~ExpandedView() { StudioNavigationRouter::setCenter(nullptr); }

    // Every callback of the state, each noting itself.
    void setCallbacks()
    {
        // Makes a callback that logs the given name. The name is held as a pointer, which is fine
        // for the string literals passed below.
        const auto note = [this](const char* name) { return [this, name] { log.events << QLatin1String(name); }; };
        state.onOpenMainWindow = note("onOpenMainWindow");
        state.onOpenApprove = note("onOpenApprove");
        state.onKeyRecord = note("onKeyRecord");
        state.onKeyApprove = note("onKeyApprove");
        state.onKeyReject = note("onKeyReject");
        state.onKeySwitch = note("onKeySwitch");
        state.onIslandCompact = note("onIslandCompact");
        state.onIslandAppear = note("onIslandAppear");
        state.onIslandHoverChanged = [this](bool hovering) { log.events << QStringLiteral("hover %1").arg(hovering); };
    }

    // Hands over the log and empties it, so each check sees just what happened since the last one.
    QStringList takeEvents() { return std::exchange(log.events, {}); }
    int sounds() const { return int(sound.calls.count(QStringLiteral("play Bottle"))); }

    // The model comes last because its constructor is given the scheduler, the relay and the
    // speech service; it is therefore also the first to be destroyed.
    NotificationCenter center;
    ExpandedLog log;
    VoiceLog voice;
    RoutesRelay relay{voice, log};
    FakeSpeech speech{voice};
    ManualScheduler scheduler;
    NimboBarState state;
    ExpandedModel model{scheduler, &relay, &speech};
};

NimboBarKeyPadSlot slot(int position, Role role, bool enabled = true)
{
    NimboBarKeyPadSlot made = NimboBarKeyPadSlot::makeDefault(position, role);
    made.isEnabled = enabled;
    return made;
}

}  // namespace

TEST(IslandExpandedViewModel, TheShownStatusFollowsRecordingTheLiveLightStateAndTheAgent)
{
    struct Case {
        const char* name;
        bool recording;
        std::optional<qint64> live;
        bool agentRunning;
        std::optional<Status> expected;  // none: nothing live, the state's own status shows
    };
    // The order of precedence is recording, then a valid light value, then a running agent. With 8
    // and a running agent the light value wins and the island is idle; with 9, which is not valid,
    // the agent decides.
    const Case cases[] = {
        {"recording beats everything", true, 1, true, Status::listening},
        {"an agent without a light state thinks", false, std::nullopt, true, Status::thinking},
        {"3 codes", false, 3, false, Status::coding},
        {"1 asks", false, 1, true, Status::approval},
        {"4 searches", false, 4, false, Status::searching},
        {"6 is done", false, 6, false, Status::completed},
        {"8 waits", false, 8, true, Status::idle},
        {"9 is no light state: the agent thinks", false, 9, true, Status::thinking},
        {"9 is no light state: nothing live", false, 9, false, std::nullopt},
        {"300 is no light state either", false, 300, false, std::nullopt},
        {"-1 counts as 0", false, -1, false, Status::thinking},
        {"nothing live", false, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandedModel::liveDerivedStatus(c.recording, c.live, c.agentRunning), c.expected);
        ExpandedView f;
        // Error is not among the expected results, so seeing it proves that the state's own status
        // came through.
        f.state.setAgentStatus(Status::error);
        f.state.setVoiceRecording(c.recording);
        f.state.setLiveIDEStateValue(c.live);
        f.state.setAgentRunning(c.agentRunning);
        EXPECT_EQ(f.model.displayStatus(), c.expected.value_or(Status::error));
    }
}

TEST(IslandExpandedViewModel, TitleAndProgressFallBackToTheStatusDefaults)
{
    ExpandedView f;
    // With no title and no progress in the state, the light value 3 means coding, and that status
    // supplies both the text and 0.72.
    f.state.setLiveIDEStateValue(3);
    EXPECT_EQ(f.model.taskTitle(), "Generating changes");
    EXPECT_DOUBLE_EQ(f.model.progress(), 0.72);
    // The state's title wins, also over a preview status.
    f.state.setAgentTaskTitle(QStringLiteral("Deploying"));
    EXPECT_EQ(f.model.taskTitle(), "Deploying");
    f.state.setLiveIDEStateValue(std::nullopt);
    // Nothing is live any more, so one step of the preview moves from idle to listening.
    f.model.cyclePreviewStatus();
    EXPECT_EQ(f.model.displayStatus(), Status::listening);
    EXPECT_EQ(f.model.taskTitle(), "Deploying");

    struct Case {
        double stateProgress;
        Status status;
        double shown;
    };
    // Progress above zero is used but held to 1, so 1.7 becomes 1 and 0.25 stays. Zero or less
    // counts as not given and falls back to the status: 0.35 for thinking, 0.55 for searching,
    // 0.72 for coding, none for approval.
    for (const Case& c : {Case{1.7, Status::idle, 1}, Case{0.25, Status::coding, 0.25}, Case{0, Status::thinking, 0.35},
                          Case{-0.5, Status::searching, 0.55}, Case{0, Status::coding, 0.72}, Case{0, Status::approval, 0}})
        EXPECT_DOUBLE_EQ(ExpandedModel::progress(c.stateProgress, c.status), c.shown) << c.stateProgress << " " << int(c.status);
}

TEST(IslandExpandedViewModel, KeysComeFromTheStoredSlotsWithTheRecordingAndLeverLooks)
{
    ExpandedView f;
    QSignalSpy keysChanged(&f.model, &ExpandedModel::commandKeysChanged);
    ASSERT_EQ(f.model.keys().size(), 4);
    const ExpandedModel::Key voice = f.model.keys()[0];
    EXPECT_EQ(voice.key, (NimboBarCommandKey{"voice", "Voice", "KEY1", "mic", QColor(0xBF, 0x59, 0xF2)}));
    EXPECT_EQ(f.model.keys()[3].key, (NimboBarCommandKey{"submit", "Submit", "KEY4", "return", QColor(0x56, 0xC2, 0xFF)}));

    // Equal writes of the state rebuild no keys.
    f.state.setVoiceRecording(false);
    f.state.setAgentStatus(Status::idle);
    EXPECT_EQ(keysChanged.count(), 0);

    f.state.setVoiceRecording(true);
    EXPECT_EQ(f.model.keys()[0].key.systemName, "mic.fill");
    EXPECT_EQ(f.model.keys()[0].key.tint, QColor::fromRgbF(1, 0.35f, 0.35f));

    struct Lever {
        bool known;
        bool isAuto;
        const char* subtitle;
    };
    // The lever text appears only while the lever is known. In the last entry it is still set to
    // auto but unknown, and the key goes back to KEY2.
    for (const Lever& l : {Lever{true, true, "Auto"}, Lever{true, false, "Ask"}, Lever{false, true, "KEY2"}}) {
        f.state.setLeverKnown(l.known);
        f.state.setLeverIsAuto(l.isAuto);
        EXPECT_EQ(f.model.keys()[1].key.subtitle, QLatin1String(l.subtitle));
    }

    // A change of the stored slots shows at once; every slot hidden leaves the first.
    NimboBarKeyPadSettings::setKeyPadSlots(
        {slot(0, Role::voice, false), slot(1, Role::approve), slot(2, Role::reject, false), slot(3, Role::submit)});
    // Hidden slots drop out and the others keep their order, so the approve key moves from index 1
    // to 0. Code that picks a key by index must not take the index for the slot's position.
    ASSERT_EQ(f.model.keys().size(), 2);
    EXPECT_EQ(f.model.keys()[0].role, Role::approve);
    EXPECT_EQ(f.model.keys()[1].role, Role::submit);
    const QList<NimboBarKeyPadSlot> hidden{slot(0, Role::reject, false), slot(1, Role::approve, false)};
    // The fallback returns the first slot as it is, still marked hidden. An empty list stays
    // empty.
    EXPECT_EQ(ExpandedModel::keySlots(hidden), QList<NimboBarKeyPadSlot>{hidden.first()});
    EXPECT_TRUE(ExpandedModel::keySlots({}).isEmpty());
}

TEST(IslandExpandedViewModel, SubmitStepsThroughTheStatusesWithASoundEachWhileNothingIsLive)
{
    ExpandedView f;
    f.setCallbacks();
    // With this callback set, submit would run it and the preview would never step.
    f.state.onKeySwitch = nullptr;  // as the application wires it
    f.state.setAgentStatus(Status::coding);
    f.model.appear();
    const QList<Status> expected{Status::listening, Status::thinking, Status::searching, Status::coding,
                                 Status::approval,  Status::completed, Status::error,    Status::idle};
    EXPECT_EQ(f.model.displayStatus(), Status::idle) << "each showing with nothing live starts the preview";
    QList<Status> shown;
    QStringList titles;
    // Eight presses make one full round: the preview starts at idle, the first press shows
    // listening and the eighth is back at idle.
    for (int press = 0; press < 8; ++press) {
        f.model.performRole(Role::submit);
        shown << f.model.displayStatus();
        titles << f.model.taskTitle();
    }
    EXPECT_EQ(shown, expected);
    // value() gives an empty string if the list is too short, so a broken round fails the check
    // and does not crash.
    EXPECT_EQ(titles.value(1), "Analyzing context");
    EXPECT_EQ(titles.value(6), "Something went wrong");
    EXPECT_EQ(f.sounds(), 8);

    // While the agent runs the display stays: only the hidden index moves, with its sound.
    f.state.setAgentRunning(true);
    EXPECT_FALSE(f.model.usingPreviewOverride());
    // The index stands at idle after the full round. The press made while the agent runs takes it
    // to listening, which is what appears once the agent stops.
    const int index = f.model.previewStatusIndex();
    f.model.performRole(Role::submit);
    EXPECT_EQ(f.model.displayStatus(), Status::thinking);
    EXPECT_EQ(f.model.previewStatusIndex(), index + 1);
    EXPECT_EQ(f.sounds(), 9);
    // The agent stopping leaves nothing live: the preview shows again.
    f.state.setAgentRunning(false);
    EXPECT_EQ(f.model.displayStatus(), Status::listening);

    // A showing with something live shows it, and the next change with nothing live keeps the preview off.
    f.state.setLiveIDEStateValue(6);
    // This is where the preview ends for good. An agent that starts and stops between showings
    // merely covers it, but a showing with a live status turns it off, and the state's own coding
    // is seen afterwards.
    f.model.appear();
    EXPECT_FALSE(f.model.usingPreviewOverride());
    f.state.setLiveIDEStateValue(std::nullopt);
    EXPECT_EQ(f.model.displayStatus(), Status::coding);
}

TEST(IslandExpandedViewModel, EachKeyRunsItsCallbackOrItsFallback)
{
    struct Case {
        Role role;
        QStringList withCallbacks;
        QStringList without;
    };
    const Case cases[] = {
        {Role::voice, {"onKeyRecord"}, {"speech.toggle"}},
        {Role::approve, {"onKeyApprove"}, {}},
        {Role::reject, {"onKeyReject"}, {"navigate approve", "tab hardware"}},
        {Role::submit, {"onKeySwitch"}, {"preview"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RawValues::rawValue(c.role).toStdString());
        ExpandedView f;
        f.setCallbacks();
        // Advances a full second first, so that delayed notifications are in the log when it is
        // read. Voice calls are added behind the events, and a started preview, which leaves no
        // log entry, is added as a word of its own.
        const auto events = [&] {
            f.scheduler.advance(1s);
            QStringList all = f.takeEvents() + f.voice.calls;
            f.voice.calls.clear();
            if (f.model.usingPreviewOverride())
                all << QStringLiteral("preview");
            return all;
        };
        f.model.performRole(c.role);
        EXPECT_EQ(events(), c.withCallbacks);

        // Members of one type can be listed as pointers and cleared in a loop. Both the direct
        // callbacks and those used as fallbacks are cleared, so what remains is what the model
        // does unaided.
        for (const auto callback : {&NimboBarState::onOpenMainWindow, &NimboBarState::onOpenApprove, &NimboBarState::onKeyRecord,
                               &NimboBarState::onKeyApprove, &NimboBarState::onKeyReject, &NimboBarState::onKeySwitch,
                               &NimboBarState::onIslandCompact})
            f.state.*callback = nullptr;
        f.model.performRole(c.role);
        // Approve does nothing when even the fallback callback is missing, whereas reject still
        // sends its two notifications.
        EXPECT_EQ(events(), c.without);
    }

    // Approve falls back to opening approval; reject opens the main window first.
    ExpandedView f;
    f.setCallbacks();
    f.state.onKeyApprove = nullptr;
    f.state.onKeyReject = nullptr;
    f.model.performRole(Role::approve);
    f.model.performRole(Role::reject);
    f.scheduler.advance(1s);
    // The navigation comes before the tab selection, and both follow the callbacks that open the
    // window and compact the island.
    EXPECT_EQ(f.takeEvents(), (QStringList{"onOpenApprove", "onOpenMainWindow", "onIslandCompact", "navigate approve",
                                           "tab hardware"}));
}

TEST(IslandExpandedViewModel, OpeningTheMainWindowCompactsAndSelectsTheHardwareTabAFifthOfASecondLater)
{
    ExpandedView f;
    f.setCallbacks();
    f.model.openMainWindow();
    EXPECT_EQ(f.takeEvents(), (QStringList{"onOpenMainWindow", "onIslandCompact"}));
    // Nothing may happen up to 199 ms; the next millisecond completes the 200 and brings the tab
    // notification.
    f.scheduler.advance(199ms);
    EXPECT_TRUE(f.log.events.isEmpty());
    f.scheduler.advance(1ms);
    EXPECT_EQ(f.takeEvents(), QStringList{"tab hardware"});
}

TEST(IslandExpandedViewModel, EachShowingRunsItsStepsInOrderWithTheStoredOrDefaultRoutes)
{
    ExpandedView f;
    f.setCallbacks();
    f.model.appear();
    EXPECT_EQ(f.takeEvents(), (QStringList{"onIslandAppear", "routes"}));
    // Nothing has been saved in this home yet, so the default routes are sent.
    EXPECT_EQ(f.relay.routes, QivletStudioDraft::defaultDraft());

    QivletStudioDraft stored = QivletStudioDraft::defaultDraft();
    stored.modes[1].keys[0].description = QStringLiteral("Stored");
    QivletStudioStore().save(stored);
    f.model.appear();
    EXPECT_EQ(f.takeEvents(), (QStringList{"onIslandAppear", "routes"}));
    // The expected routes are loaded from the store again, which is the form the model gets them
    // in. The check after it makes sure that the saved draft really differs from the default, or
    // this test would prove nothing.
    EXPECT_EQ(f.relay.routes, QivletStudioStore().load());
    EXPECT_NE(f.relay.routes, QivletStudioDraft::defaultDraft());

    // Without any callback the steps still run.
    f.state.onIslandAppear = nullptr;
    f.model.appear();
    EXPECT_EQ(f.takeEvents(), QStringList{"routes"});
}

TEST(IslandExpandedViewModel, ThePetAppearanceAndTheSoundSwitchFollowTheirStores)
{
    ExpandedView f;
    QSignalSpy pet(&f.model, &ExpandedModel::petAppearanceChanged);
    EXPECT_EQ(f.model.petAppearance(), NimboBarPetAppearance().toJson().toVariantMap());
    // A change made through the settings reaches the model by itself and is signalled once.
    NimboBarPetAppearanceSettings::update([](NimboBarPetAppearance& a) { a.showsProgress = false; });
    EXPECT_EQ(pet.count(), 1);
    EXPECT_EQ(f.model.petAppearance().value(QStringLiteral("showsProgress")), false);

    QSignalSpy muted(&f.model, &ExpandedModel::isIslandSoundMutedChanged);
    EXPECT_FALSE(f.model.isIslandSoundMuted());
    NimboBarIslandSoundSettings::storeSoundMuted(true);
    EXPECT_TRUE(f.model.isIslandSoundMuted());
    EXPECT_EQ(muted.count(), 1);
    // This switch works both ways: storing a value moves the model, and setting the model writes
    // the store. The write must not come back as a second signal, so the count goes from one to
    // two.
    f.model.setIslandSoundMuted(false);
    EXPECT_FALSE(NimboBarIslandSoundSettings::isSoundMuted());
    EXPECT_EQ(muted.count(), 2);
}

TEST(IslandExpandedViewModel, HoverIsToldToTheIsland)
{
    ExpandedView f;
    f.model.setHovered(true);  // no callback: nothing
    f.setCallbacks();
    // The same value as before is passed on, so the call made without a callback does not suppress
    // this one.
    f.model.setHovered(true);
    f.model.setHovered(false);
    EXPECT_EQ(f.takeEvents(), (QStringList{"hover 1", "hover 0"}));
}

TEST(IslandExpandedViewModel, QuittingAsksOnTheNextTurnAndOnlyTheQuitButtonTerminates)
{
    struct Case {
        int answer;
        int terminations;
    };
    // The answer is an index into the buttons: 0 is the quit button, 1 is cancel and -1 is no
    // button at all. Nothing but 0 may end the application.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{-1, 0}}) {
        ExpandedView f;
        QStringList asked;
        int terminations = 0;
        f.model.setQuitConfirmation({[&](const QString& message, const QString& informative, const QStringList& buttons) {
                                         asked << message << informative << buttons;
                                         return c.answer;
                                     },
                                     [&] { ++terminations; }});
        f.model.requestQuit();
        f.model.requestQuit();  // a second press before the alert asks once
        // The request waits in the scheduler, so the press itself returns before any question is
        // put.
        EXPECT_TRUE(asked.isEmpty());
        f.scheduler.runDue();
        // Two presses would have left eight strings; exactly four show that the question was put
        // once.
        EXPECT_EQ(asked, (QStringList{"退出 Qivlet Studio？", "将关闭主窗口与灵动岛。", "退出", "取消"})) << c.answer;
        EXPECT_EQ(terminations, c.terminations) << c.answer;
    }
    // Without a confirmation nothing asks and nothing ends.
    ExpandedView f;
    f.model.requestQuit();
    // Without a confirmation the request is dropped at once and not left waiting in the scheduler.
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);

    // The island may drop its content while the alert waits for the answer.
    int terminations = 0;
    // Held by a plain pointer because the confirmation below deletes it; an owning pointer would
    // delete it a second time.
    auto* model = new ExpandedModel(f.scheduler, &f.relay, &f.speech);
    model->setQuitConfirmation({[&](const QString&, const QString&, const QStringList&) {
                                    // Deletes the model from inside the function that the model
                                    // itself was given. The termination must still run, so the
                                    // pending request needs its own copies of both functions and
                                    // must not touch the model once the answer is back.
                                    delete model;
                                    return 0;
                                },
                                [&] { ++terminations; }});
    model->requestQuit();
    f.scheduler.runDue();
    EXPECT_EQ(terminations, 1);
}
