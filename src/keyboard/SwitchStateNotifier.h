#pragma once

#include "foundation/Scheduler.h"
#include "keyboard/QivletLiveState.h"
#include "platform/UserNotificationRequest.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class QivletBLEManager;
class UserNotificationCenter;

// Tells the user each time the keyboard's lever moves between automatic approval
// (0) and manual approval (any other value), with a desktop notification; the
// move to automatic approval carries the critical sound. It follows the link's one
// effective lever (QivletLiveState::effectiveSwitchState). The first value after
// binding, and the first of each new source of the lever (the application's own
// connection, the daemon's file), is taken silently: a connection or a hand-over
// moves nothing. After a notification, moves within the quiet window are held back;
// when the window ends, the final position is notified if it differs from the last
// one taken. Notification permission is asked for once per notifier; when it is
// refused or a notification cannot be shown, the notice is handed on
// (noticeNotShown) for the application to show where the user already looks; it
// never becomes a window of its own.
class SwitchStateNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds quietWindow{1500};
    static constexpr const char* manualIdentifierPrefix = "lab.morvu.qivlet.switch.manual";
    static constexpr const char* autoIdentifierPrefix = "lab.morvu.qivlet.switch.auto";

    SwitchStateNotifier(Scheduler& scheduler, UserNotificationCenter& center, QObject* parent = nullptr);
    ~SwitchStateNotifier() override;

    // Follows `link`'s lever from now on. Binding again to the link already followed
    // does nothing; binding to another starts over, with nothing observed.
    void bind(QivletBLEManager& link);
    QivletBLEManager* boundLink() const { return m_link; }

    // The two notices.
    static UserNotificationRequest manualNotice();
    static UserNotificationRequest autoNotice();

signals:
    // A notice the desktop could not show, once per move, from the event loop.
    void noticeNotShown(const QString& title, const QString& body);

private:
    // The lever's value or source changed.
    void leverChanged();
    void handleStateChange(int value);
    // Notifies the move from the last position taken to the current one, if any.
    void settle();
    void postNotification(UserNotificationRequest request);
    void addRequest(const UserNotificationRequest& request);
    void handOn(const QString& title, const QString& body);

    Scheduler& m_scheduler;
    UserNotificationCenter& m_center;
    QPointer<QivletBLEManager> m_link;
    QPointer<QivletLiveState> m_liveState;
    QMetaObject::Connection m_subscription;
    QMetaObject::Connection m_sourceSubscription;
    ScopedTimer m_quietWindowEnd;
    std::optional<int> m_lastObservedState;  // the lever's current position
    std::optional<int> m_lastTakenState;     // the position the user was last told of (or the first one)
    std::optional<std::chrono::milliseconds> m_lastNotificationAt;  // monotonic
    // The source of the values taken; none until the first after binding.
    std::optional<QivletLiveState::LeverSource> m_source;
    bool m_hasRequestedAuthorization = false;
    // Answers of the notification centre may come after the notifier is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
