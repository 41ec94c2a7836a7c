/*
 * Turns lever changes into notifications in stages: leverChanged() absorbs a new source,
 * handleStateChange() applies the quiet window, settle() decides whether the approval mode
 * changed, and postNotification() obtains permission and posts. The observed and the taken
 * position are kept apart, so that a move made inside the window can still be compared with the
 * last one taken when the window ends.
 */
#include "keyboard/SwitchStateNotifier.h"

#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "platform/UserNotificationCenter.h"

#include <QUuid>

SwitchStateNotifier::SwitchStateNotifier(Scheduler& scheduler, UserNotificationCenter& center, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_center(center), m_quietWindowEnd(scheduler)
{
}

// Callbacks hold their own share of this flag and may outlive the notifier; they test it before
// touching a member.
SwitchStateNotifier::~SwitchStateNotifier() { *m_alive = false; }

UserNotificationRequest SwitchStateNotifier::manualNotice()
{
    return {QString::fromLatin1(manualIdentifierPrefix), QStringLiteral("拨杆 → 手动批准"),
            QStringLiteral("Claude / Cursor / Codex：按各自确认链。Kimi：若已安装 Qivlet Kimi Hooks，"
                           "手动档会直接把当前会话拉回手动批准。"),
            UserNotificationRequest::Sound::defaultSound};
}

UserNotificationRequest SwitchStateNotifier::autoNotice()
{
    return {QString::fromLatin1(autoIdentifierPrefix), QStringLiteral("拨杆 → 自动批准"),
            QStringLiteral("Kimi：若已安装 Qivlet Kimi Hooks，自动档会直接接管当前会话批准；"
                           "若刚装完或刚升级 kimi-cli，请先重开一次 kimi。Claude/Cursor/Codex 仍走各自钩子。"),
            UserNotificationRequest::Sound::defaultCritical};
}

void SwitchStateNotifier::bind(QivletBLEManager& link)
{
    if (m_link == &link && m_subscription)
        return;
    QObject::disconnect(m_subscription);
    QObject::disconnect(m_sourceSubscription);
    m_link = &link;
    m_liveState = link.liveState();
    // With no source stored, the next leverChanged() treats whatever it finds as new and takes it
    // silently.
    m_source.reset();

    QivletLiveState* live = m_liveState;
    // When value and source change together both signals arrive; the first call adopts the source
    // and its value, and the second finds nothing new.
    m_subscription = connect(live, &QivletLiveState::effectiveSwitchStateChanged, this, &SwitchStateNotifier::leverChanged);
    m_sourceSubscription = connect(live, &QivletLiveState::effectiveSwitchSourceChanged, this, &SwitchStateNotifier::leverChanged);
    // Takes the starting position now, since no signal comes while the lever rests.
    leverChanged();
}

void SwitchStateNotifier::leverChanged()
{
    if (!m_liveState)
        return;
    const QivletLiveState::LeverSource source = m_liveState->effectiveSwitchSource();
    const std::optional<int> value = m_liveState->effectiveSwitchState();
    if (source != m_source) {
        // What a new source reports is where the lever stands, not a move; a move held
        // back from the old source is dropped with it.
        m_source = source;
        m_quietWindowEnd.cancel();
        m_lastObservedState = value;
        m_lastTakenState = value;
        return;
    }
    if (value)
        handleStateChange(*value);
}

void SwitchStateNotifier::handleStateChange(int value)
{
    if (m_lastObservedState == value)
        return;
    m_lastObservedState = value;

    // The timer covers only the rest of the window: after a notice at 10000 ms, a move at 10400 ms
    // waits 1500 - 400 = 1100 ms. Further moves meanwhile update the observed position and leave
    // the running timer alone.
    const auto now = m_scheduler.clock().monotonic();
    if (m_lastNotificationAt && now - *m_lastNotificationAt < quietWindow) {
        // Held back, not lost: the window's end looks again.
        if (!m_quietWindowEnd.isActive())
            m_quietWindowEnd.startSingleShot(*m_lastNotificationAt + quietWindow - now, [this] { settle(); });
        return;
    }
    settle();
}

void SwitchStateNotifier::settle()
{
    // A lever moved from 0 to 1 and back to 0 within the window ends where it was last taken, so
    // nothing is posted.
    if (!m_lastObservedState || m_lastObservedState == m_lastTakenState)
        return;
    const int previous = m_lastTakenState.value_or(1);
    const int value = *m_lastObservedState;
    m_lastTakenState = value;
    // A move between two manual positions posts nothing, yet starts the window.
    m_lastNotificationAt = m_scheduler.clock().monotonic();
    if (previous == 0 && value != 0)
        postNotification(manualNotice());
    else if (previous != 0 && value == 0)
        postNotification(autoNotice());
}

void SwitchStateNotifier::postNotification(UserNotificationRequest request)
{
    // Every notification is a new one: none replaces another.
    request.identifier += QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The flag is set before the answer arrives, so a notice that comes meanwhile goes straight to
    // the centre instead of asking a second time. After a refusal, later notices take this path
    // too and are handed on if the centre reports an error.
    if (m_hasRequestedAuthorization) {
        addRequest(request);
        return;
    }
    m_hasRequestedAuthorization = true;
    m_center.requestAuthorization([this, alive = m_alive, request](bool granted) {
        if (!*alive)
            return;
        if (granted)
            addRequest(request);
        else
            handOn(request.title, request.body);
    });
}

void SwitchStateNotifier::addRequest(const UserNotificationRequest& request)
{
    // No error means the notice was accepted and nothing is handed on.
    m_center.add(request, [this, alive = m_alive, request](const std::optional<QString>& error) {
        if (error && *alive)
            handOn(request.title, request.body);
    });
}

void SwitchStateNotifier::handOn(const QString& title, const QString& body)
{
    // From the run loop: the answer may arrive inside a call of the notifier's own.
    m_scheduler.singleShot(std::chrono::milliseconds(0), [this, alive = m_alive, title, body] {
        if (*alive)
            emit noticeNotShown(title, body);
    });
}
