/*
 * Runs a countdown that survives restarts by saving the remaining seconds, the running flag and,
 * while running, the end date. The end date is the authority: ticks recompute the remainder from
 * it, so late or missed ticks don't add up to drift. Starting writes the date, while pausing and
 * finishing remove it. Changes go to memory with their own signal first, then to the defaults with
 * the general one.
 */
#include "island/NimboBarFocusTimerStore.h"

#include "foundation/UserDefaults.h"

#include <QJSEngine>

#include <algorithm>

NimboBarFocusTimerStore::NimboBarFocusTimerStore(UserDefaults* store, Scheduler* scheduler, QObject* parent)
    : QObject(parent), m_defaults(store), m_scheduler(scheduler)
{
    const qint64 stored = defaults().integer(QString::fromLatin1(kRemainingSecondsKey)).value_or(0);
    // A missing, zero or negative stored value becomes the full duration, so the store never
    // begins at zero.
    m_remainingSeconds = stored >= 1 ? stored : defaultDurationSeconds;
    m_isRunning = defaults().boolValue(QString::fromLatin1(kIsRunningKey)).value_or(false);
    if (m_isRunning) {
        if (const auto end = defaults().date(QString::fromLatin1(kEndDateKey))) {
            // Time that passed while the application was closed counts: an end date 90 s ahead
            // resumes at 90, and one already past finishes at once.
            m_remainingSeconds = secondsUntil(*end);
            if (m_remainingSeconds < 1)
                finish();
            else
                startTicking();
            return;
        }
    }
    // Reached when the timer was stopped, or was marked running without an end date to resume
    // from; either way it comes up paused with its stored remainder.
    m_isRunning = false;
    persist();
}

NimboBarFocusTimerStore::~NimboBarFocusTimerStore() = default;

NimboBarFocusTimerStore& NimboBarFocusTimerStore::shared()
{
    // Lives as long as the process; views may hold it to the very end.
    static NimboBarFocusTimerStore* const instance = new NimboBarFocusTimerStore(nullptr, nullptr);
    return *instance;
}

NimboBarFocusTimerStore* NimboBarFocusTimerStore::create(QQmlEngine*, QJSEngine*)
{
    NimboBarFocusTimerStore* store = &shared();
    // Without this the QML engine could take the singleton for its own and delete it, while C++
    // code still uses the same instance.
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

QString NimboBarFocusTimerStore::displayText() const
{
    const qint64 s = std::max<qint64>(m_remainingSeconds, 0);
    // Only the seconds are padded to two digits: 65 gives "1:05" and 600 gives "10:00".
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

double NimboBarFocusTimerStore::progress() const
{
    return 1.0 - double(std::max<qint64>(m_remainingSeconds, 0)) / double(defaultDurationSeconds);
}

void NimboBarFocusTimerStore::toggle()
{
    if (m_isRunning)
        pause();
    else
        start();
}

void NimboBarFocusTimerStore::start()
{
    // A remainder used up starts a full round; anything else resumes where it was paused. This
    // must come before the end date, which is computed from it: 90 s left at 10:00:00 ends at
    // 10:01:30.
    if (m_remainingSeconds < 1)
        setRemainingSeconds(defaultDurationSeconds);
    setRunning(true);
    defaults().setDate(QString::fromLatin1(kEndDateKey), now().addSecs(m_remainingSeconds));
    persist();
    startTicking();
}

void NimboBarFocusTimerStore::pause()
{
    setRunning(false);
    stopTicking();
    // The remainder stays as the last tick left it. The end date has to go, because time keeps
    // passing towards it during the pause.
    defaults().remove(QString::fromLatin1(kEndDateKey));
    persist();
}

void NimboBarFocusTimerStore::reset()
{
    // Pausing first ends the ticks and removes the end date, so no tick can overwrite the full
    // duration set next.
    pause();
    setRemainingSeconds(defaultDurationSeconds);
    persist();
}

UserDefaults& NimboBarFocusTimerStore::defaults() const { return m_defaults ? *m_defaults : UserDefaults::standard(); }

Scheduler& NimboBarFocusTimerStore::scheduler() const { return m_scheduler ? *m_scheduler : Scheduler::standard(); }

QDateTime NimboBarFocusTimerStore::now() const { return scheduler().clock().now(); }

qint64 NimboBarFocusTimerStore::secondsUntil(const QDateTime& end) const
{
    // Rounded up: a tick that comes a few milliseconds late still shows the second
    // it is in, not the one after.
    const qint64 ms = now().msecsTo(end);
    // With 58,995 ms left, 59,994 / 1000 gives 59 in whole-number division; exactly 1000 ms gives
    // 1, and a date reached or past gives 0.
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

void NimboBarFocusTimerStore::setRemainingSeconds(qint64 seconds)
{
    m_remainingSeconds = seconds;
    emit remainingSecondsChanged();
}

void NimboBarFocusTimerStore::setRunning(bool running)
{
    m_isRunning = running;
    emit isRunningChanged();
}

void NimboBarFocusTimerStore::persist()
{
    // The end date isn't written here; the methods that start, pause or finish the countdown keep
    // it in step themselves.
    defaults().setInteger(QString::fromLatin1(kRemainingSecondsKey), m_remainingSeconds);
    defaults().setBool(QString::fromLatin1(kIsRunningKey), m_isRunning);
    emit changed();
}

void NimboBarFocusTimerStore::startTicking()
{
    // Ending the previous timer first keeps a second start from leaving two of them counting.
    stopTicking();
    m_tickTimer.emplace(scheduler());
    m_tickTimer->startRepeating(std::chrono::seconds(1), [this] { tick(); });
}

void NimboBarFocusTimerStore::stopTicking() { m_tickTimer.reset(); }

void NimboBarFocusTimerStore::tick()
{
    if (!m_isRunning)
        return;
    // Read from the defaults on each tick. Without a date the count falls by one per tick and
    // stops at 0.
    if (const auto end = defaults().date(QString::fromLatin1(kEndDateKey)))
        setRemainingSeconds(secondsUntil(*end));
    else
        setRemainingSeconds(std::max<qint64>(m_remainingSeconds - 1, 0));
    persist();
    if (m_remainingSeconds < 1)
        finish();
}

void NimboBarFocusTimerStore::finish()
{
    // Both fields are set before either signal, so a listener to one never sees the other's old
    // value.
    m_isRunning = false;
    m_remainingSeconds = 0;
    emit isRunningChanged();
    emit remainingSecondsChanged();
    stopTicking();
    defaults().remove(QString::fromLatin1(kEndDateKey));
    // Saves and announces the finished state at 0 before the full duration is put back, so
    // listeners can see the end of the round; the store then rests stopped and ready for the next
    // start.
    persist();
    setRemainingSeconds(defaultDurationSeconds);
    persist();
}
