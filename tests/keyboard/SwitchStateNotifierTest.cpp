#include "SimulatedLink.h"

#include "foundation/Paths.h"
#include "keyboard/QivletLiveState.h"
#include "keyboard/SwitchStateNotifier.h"
#include "platform/FakeUserNotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

// A notifier on a link that the daemon holds: the lever comes from its file.
struct NotifierFixture {
    explicit NotifierFixture(std::optional<QString> owner = QStringLiteral("agentDaemon")) : sim(owner) { sim.create(); }

    SimulatedLink sim;
    FakeUserNotificationCenter center;
    SwitchStateNotifier notifier{sim.scheduler, center};

    // The daemon reports `lever` now; the link reads it at once.
    void daemonLever(int lever)
    {
        QDir().mkpath(Paths::applicationState());
        QFile file(Paths::liveStateFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const double now = double(sim.scheduler.now().toMSecsSinceEpoch()) / 1000.0;
        file.write(QStringLiteral(R"({"switchState":%1,"ts":%2})").arg(lever).arg(now, 0, 'f', 3).toUtf8());
        file.close();
        sim.link->liveState()->pollIDEStateFile();
    }
    QStringList titles() const
    {
        QStringList all;
        for (const auto& request : center.added)
            all << request.title;
        return all;
    }
};

const QString kManual = QStringLiteral("拨杆 → 手动批准");
const QString kAuto = QStringLiteral("拨杆 → 自动批准");

TEST(SwitchStateNotifier, LeverSequencesToNotifications)
{
    // Each step first lets `after` pass, then (unless negative) moves the lever;
    // `shown` is the number of notifications posted once the step is done.
    struct Step {
        std::chrono::milliseconds after;
        int lever;
        int shown;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList expected;
    };
    const Case cases[] = {
        {"the first value is taken silently", {{0ms, 0, 0}, {3000ms, -1, 0}}, {}},
        {"auto to manual", {{0ms, 0, 0}, {2000ms, 1, 1}}, {kManual}},
        {"manual to auto", {{0ms, 1, 0}, {2000ms, 0, 1}}, {kAuto}},
        {"manual positions among themselves post nothing", {{0ms, 1, 0}, {2000ms, 2, 0}, {2000ms, 1, 0}}, {}},
        {"a move exactly at the window's end notifies at once", {{0ms, 0, 0}, {0ms, 1, 1}, {1500ms, 0, 2}}, {kManual, kAuto}},
        {"a move inside the window is notified when it ends",
         {{0ms, 0, 0}, {0ms, 1, 1}, {500ms, 0, 1}, {999ms, -1, 1}, {1ms, -1, 2}}, {kManual, kAuto}},
        {"back where it was within the window: nothing more",
         {{0ms, 0, 0}, {0ms, 1, 1}, {300ms, 0, 1}, {300ms, 1, 1}, {2000ms, -1, 1}}, {kManual}},
        {"only the final position of the window counts",
         {{0ms, 1, 0}, {0ms, 0, 1}, {100ms, 1, 1}, {100ms, 0, 1}, {100ms, 2, 1}, {1200ms, -1, 2}}, {kAuto, kManual}},
        {"a manual-to-manual move starts the window too",
         {{0ms, 1, 0}, {0ms, 2, 0}, {1000ms, 0, 0}, {500ms, -1, 1}}, {kAuto}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotifierFixture f;
        f.notifier.bind(*f.sim.link);
        int stepNumber = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(stepNumber++);
            f.sim.run(step.after);
            if (step.lever >= 0)
                f.daemonLever(step.lever);
            EXPECT_EQ(f.center.added.size(), step.shown);
        }
        EXPECT_EQ(f.titles(), c.expected);
    }
}

TEST(SwitchStateNotifier, NoticesCarryTheirTextsSoundsAndFreshIdentifiers)
{
    NotifierFixture f;
    f.daemonLever(0);
    f.notifier.bind(*f.sim.link);  // the current value is the first one
    f.daemonLever(1);
    f.sim.run(2000ms);
    f.daemonLever(0);
    f.sim.run(2000ms);
    f.daemonLever(1);
    ASSERT_EQ(f.center.added.size(), 3);

    const auto& manual = f.center.added[0];
    EXPECT_EQ(manual.title, kManual);
    EXPECT_TRUE(manual.body.startsWith(QStringLiteral("Claude / Cursor / Codex：按各自确认链。")));
    EXPECT_EQ(manual.sound, UserNotificationRequest::Sound::defaultSound);
    const auto& automatic = f.center.added[1];
    EXPECT_EQ(automatic.title, kAuto);
    EXPECT_TRUE(automatic.body.endsWith(QStringLiteral("Claude/Cursor/Codex 仍走各自钩子。")));
    EXPECT_EQ(automatic.sound, UserNotificationRequest::Sound::defaultCritical);

    const QString prefix = QStringLiteral("lab.morvu.qivlet.switch.manual.");
    EXPECT_TRUE(f.center.added[0].identifier.startsWith(prefix));
    EXPECT_EQ(f.center.added[0].identifier.size(), prefix.size() + 36);
    EXPECT_TRUE(f.center.added[1].identifier.startsWith(QStringLiteral("lab.morvu.qivlet.switch.auto.")));
    EXPECT_NE(f.center.added[0].identifier, f.center.added[2].identifier);
    EXPECT_EQ(f.center.authorizationRequests, 1);
}

// Without the desktop's notifications a notice is handed on, once per move, for the
// application to show in its own window; nothing becomes a window of its own.
TEST(SwitchStateNotifier, RefusedOrFailedNotificationsAreHandedOnOncePerMove)
{
    NotifierFixture f;
    f.center.grantsAuthorization = false;
    QSignalSpy alerts(&f.notifier, &SwitchStateNotifier::noticeNotShown);
    f.notifier.bind(*f.sim.link);
    f.daemonLever(1);
    f.daemonLever(0);
    EXPECT_TRUE(f.center.added.isEmpty());
    EXPECT_EQ(alerts.count(), 0);  // shown from the run loop, not inside the answer
    f.sim.settle();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts[0][0].toString(), kAuto);
    EXPECT_EQ(alerts[0][1].toString(), SwitchStateNotifier::autoNotice().body);

    // Permission is asked for once; later notices are tried and fall back when they fail.
    f.center.addError = QStringLiteral("not allowed");
    f.sim.run(2000ms);
    f.daemonLever(1);
    f.sim.settle();
    EXPECT_EQ(f.center.authorizationRequests, 1);
    EXPECT_EQ(f.center.added.size(), 1);
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts[1][0].toString(), kManual);
    // The same position reported again is no move.
    f.sim.run(2000ms);
    f.daemonLever(1);
    f.sim.settle();
    EXPECT_EQ(alerts.count(), 2);
}

// Connecting to the keyboard, or handing it to the daemon, changes where the lever is
// read, not where it stands: only a move seen by one source is told.
TEST(SwitchStateNotifier, AConnectionOrAHandOverIsNoMove)
{
    NotifierFixture f;  // the daemon holds the keyboard
    f.sim.keyboard.moveLever(0);
    f.daemonLever(1);  // what the daemon's file still says
    f.notifier.bind(*f.sim.link);
    f.sim.run(2000ms);
    f.daemonLever(1);

    // The application connects: its keyboard says 0.
    f.sim.link->userInitiatedConnect();
    f.sim.settle();
    ASSERT_TRUE(f.sim.link->liveState()->keyboardLeverKnown());
    EXPECT_EQ(f.sim.link->liveState()->effectiveSwitchState(), 0);
    EXPECT_TRUE(f.center.added.isEmpty());

    // It lets the keyboard go; the daemon's 1 counts again.
    f.sim.run(2000ms);
    f.sim.link->setSuppressAutomaticConnection(true);
    f.sim.link->disconnect();
    f.sim.settle();
    f.daemonLever(1);
    EXPECT_EQ(f.sim.link->liveState()->effectiveSwitchState(), 1);
    EXPECT_TRUE(f.center.added.isEmpty());

    // A move the daemon reports is told.
    f.sim.run(2000ms);
    f.daemonLever(0);
    EXPECT_EQ(f.titles(), QStringList{kAuto});
}

TEST(SwitchStateNotifier, FollowsOneEffectiveLeverAndBindsOncePerLink)
{
    // The application holds the keyboard (lever 0) while the daemon's file says 1.
    NotifierFixture f(QStringLiteral("qivletStudio"));
    f.sim.keyboard.moveLever(0);
    f.sim.settle();
    ASSERT_TRUE(f.sim.link->isConnected());
    f.daemonLever(1);
    f.notifier.bind(*f.sim.link);
    f.notifier.bind(*f.sim.link);  // no second subscription
    f.sim.run(2000ms);
    f.daemonLever(1);
    EXPECT_TRUE(f.center.added.isEmpty());  // the daemon's differing value is not a move

    f.sim.keyboard.moveLever(1);
    f.sim.settle();
    EXPECT_EQ(f.titles(), QStringList{kManual});

    // A new link starts over: its first value is silent.
    SimulatedLink other(QStringLiteral("agentDaemon"));
    other.create();
    f.notifier.bind(*other.link);
    EXPECT_EQ(f.notifier.boundLink(), other.link.get());
    f.sim.run(2000ms);
    f.sim.keyboard.moveLever(0);
    f.sim.settle();
    EXPECT_EQ(f.center.added.size(), 1);
}

}  // namespace
