/*
 * Two journeys about settings that cannot be stored in the usual way, and about the window saying
 * so. The first edits a key's description while a stopped process holds the settings' lock, checks
 * that the window keeps the text while the file does not change, then resumes the holder and waits
 * for the save. The second only reads two messages. Each step relies on the one before it, so a
 * failed click or precondition returns early, while a failed comparison lets the journey go on.
 */
#include "JourneyUser.h"
#include "Journeys.h"

#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"
#include "studio/QivletStudioStore.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioSharedDraft.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QQuickItem>
#include <QTimer>

#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The longest time the GUI thread's events waited while it runs.
class PauseProbe {
public:
    PauseProbe()
    {
        // The clock runs before the first tick, because restart() is defined only on a started
        // timer.
        m_since.start();
        // A timeout is delivered only when the event loop turns. If the thread is busy for 300 ms,
        // the next tick finds about 300 on the clock and keeps it as the longest.
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_since.restart());
        });
        m_tick.start(10);
    }
    // Counts the gap still running as well, since a pause that has just ended may not have had its
    // tick yet. Even an idle thread reads about 10 ms, the timer's interval.
    qint64 longestMs() const { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Key 2's description in the first mode, as the settings file holds it now (read apart
// from the application's own store, which shows what it keeps).
QString storedDescription()
{
    const std::unique_ptr<UserDefaults> file(UserDefaults::atPath(Paths::userDefaultsFile(QLatin1String(Paths::kApplicationDomain))));
    const std::optional<QivletStudioDraft> stored = QivletStudioStore(*file).load();
    // A file with no stored draft reads as an empty description, the same as a key without one.
    return stored ? stored->draft(QivletModeSlot::mode0).key(QivletKeyRole::approve).description : QString();
}

// The window as it shows, kept at $QIVLET_JOURNEY_SHOT with `suffix` before its ".png".
void keepAShot(JourneyUser& user, const QString& suffix)
{
    QString path = qEnvironmentVariable("QIVLET_JOURNEY_SHOT");
    // Without the variable no shot is taken, and that is no failure.
    if (path.isEmpty())
        return;
    // The suffix goes before the last dot: "/tmp/a.png" with "-live-state" becomes
    // "/tmp/a-live-state.png". The path therefore needs an extension.
    path.insert(path.lastIndexOf(QLatin1Char('.')), suffix);
    user.check(user.scene().window().grabWindow().save(path), QStringLiteral("the shot cannot be kept at ") + path);
}

}  // namespace

void Journeys::settingsLockHeldElsewhere(JourneyUser& user)
{
    const qint64 holder = qEnvironmentVariableIntValue("QIVLET_JOURNEY_LOCK_HOLDER_PID");
    auto* studio = qobject_cast<QivletStudioViewModel*>(user.windowObject("studio"));
    user.step(QStringLiteral("the studio shows while a stopped process holds the settings' lock"));
    // An unset or unreadable variable gives 0. The pid must be above 0 because kill() takes 0 and
    // negative numbers as process groups.
    if (!user.check(holder > 0 && studio, QStringLiteral("no lock holder or no studio")) || !user.item(QStringLiteral("studioInspectorPane")))
        return;
    const QString before = storedDescription();

    user.step(QStringLiteral("\"Kept7\" typed into key 2's description: it shows at once and the status line says why it is not saved"));
    // Started before the clicks, so that typing and the attempts to save fall within the measured
    // time.
    const PauseProbe probe;
    const auto described = [&] {
        return studio->studioDraft().draft(QivletModeSlot::mode0).key(QivletKeyRole::approve).description;
    };
    if (!user.click(QStringLiteral("modeSegment_0")) || !user.click(QStringLiteral("partTab_key2"))
        || !user.typeInto(QStringLiteral("descriptionField"), QStringLiteral("Kept7")))
        return;
    user.waitUntil([&] { return described() == QLatin1String("Kept7"); },
                   QStringLiteral("the studio holds \"%1\"").arg(described()));
    user.check(user.textOf(QStringLiteral("descriptionField")) == QLatin1String("Kept7"),
               QStringLiteral("the field shows \"%1\"").arg(user.textOf(QStringLiteral("descriptionField"))));
    user.waitUntil([&] { return studio->syncStatusMessage() == StudioSharedDraft::savingElsewhereText(); },
                   QStringLiteral("the status line says \"%1\"").arg(studio->syncStatusMessage()));
    // Compared with the value read before typing, and only once the status line has spoken. Any
    // difference means that the file was written despite the lock.
    user.check(storedDescription() == before, QStringLiteral("saved without the lock: \"%1\"").arg(storedDescription()));
    JourneyUser::note(QStringLiteral("  the GUI's longest wait for its events while the lock was held: %1 ms").arg(probe.longestMs()));
    keepAShot(user, QStringLiteral("-saving-elsewhere"));

    user.step(QStringLiteral("the holder goes on and lets go: the change is saved, and the status line moves on"));
    // Success means only that the signal was sent, so the waits below watch for the save itself.
    if (!user.check(::kill(pid_t(holder), SIGCONT) == 0, QStringLiteral("the holder cannot be resumed")))
        return;
    user.waitUntil([&] { return storedDescription() == QLatin1String("Kept7"); },
                   QStringLiteral("the settings hold \"%1\"").arg(storedDescription()));
    user.waitUntil([&] { return studio->syncStatusMessage() != StudioSharedDraft::savingElsewhereText(); },
                   QStringLiteral("the status line still says another window saves"));
    // The save must leave the typed text in the draft, not bring back the older value.
    user.check(described() == QLatin1String("Kept7"), QStringLiteral("the studio holds \"%1\"").arg(described()));
}

// Creates neither condition itself: the configuration set aside and the live state that cannot be
// written must be in place beforehand.
void Journeys::whatCannotBeStoredIsSaid(JourneyUser& user)
{
    auto* studio = qobject_cast<QivletStudioViewModel*>(user.windowObject("studio"));
    user.step(QStringLiteral("the studio's status line says the stored configuration was set aside"));
    if (!user.check(studio != nullptr, QStringLiteral("no studio")) || !user.item(QStringLiteral("studioInspectorPane")))
        return;
    user.waitUntil([&] { return user.textOf(QStringLiteral("statusMessage")) == StudioSharedDraft::setAsideText(); },
                   QStringLiteral("the status line says \"%1\"").arg(user.textOf(QStringLiteral("statusMessage"))));
    keepAShot(user, QStringLiteral("-set-aside"));

    user.step(QStringLiteral("the linkage page says the daemon cannot write its live state"));
    if (!user.click(QStringLiteral("tabRow_agent")) || !user.click(QStringLiteral("agentSegment_status")))
        return;
    const QString path = Paths::liveStateFile();
    // Only the file's path has to appear in the message, so the sentence around it may change.
    user.waitUntil([&] { return user.shows(QStringLiteral("liveStateProblem")) && user.textOf(QStringLiteral("liveStateProblem")).contains(path); },
                   QStringLiteral("the linkage page says \"%1\"").arg(user.textOf(QStringLiteral("liveStateProblem"))), 30s);
    keepAShot(user, QStringLiteral("-live-state"));
}
