#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class AgentDaemonService;
class QivletBLEManager;
class Scheduler;
class StudioKeyboardLease;

// The keyboard lent to the studio for an edit: the daemon asked for its lease
// (StudioKeyboardLease) and the application's link let connect once it is given,
// the lease taken again when it is lost while the keyboard is still lent (a daemon
// that quit and came back), a request the daemon did not answer in time told of and
// retried on request, and a daemon too old for a lease, which let go for good,
// brought back when the application quits. GUI thread only.
class StudioKeyboardLending : public QObject {
    Q_OBJECT
public:
    StudioKeyboardLending(AgentDaemonService& service, Scheduler& scheduler, QObject* parent = nullptr);
    ~StudioKeyboardLending() override;

    bool isLent() const { return m_lent; }
    // The daemon did not answer the last request in time (it may still).
    bool timedOut() const { return m_timedOut; }

    // The application's registered link, used while nothing was lent for another one.
    void setKeyboardLink(QivletBLEManager* link);
    // From now the keyboard is lent for `link`.
    void lendFor(QivletBLEManager& link);
    void setLent(bool lent);
    // Asks the running daemon for the lease (the link waits for the answer), or lets
    // the link connect at once when none answers.
    void take();
    // Asks again after a request that timed out, while the keyboard is lent.
    void retry();
    // No longer lent: the lease closes, a request still open is let go.
    void end();
    // Only the lease closes (the keyboard's being lent stays as it is).
    void closeLease();
    // A daemon that let go for good has been handed the keyboard again: nothing to
    // bring back at quit.
    void forgetDaemonToBringBack() { m_bringBackAtQuit = false; }

signals:
    void lentChanged();
    // Each setLent(), also when it changes nothing.
    void lentSet();
    void timedOutChanged();

private:
    void setTimedOut(bool timedOut);
    // The lease lost while the keyboard is lent: asked again once a daemon answers.
    void retake(int attempt);
    // The link may connect now (nobody else holds the keyboard).
    void connectLinkNow();
    QivletBLEManager* link() const;
    // Quitting: the lease goes, and a daemon too old for it is brought back.
    void bringBackAtQuit();

    AgentDaemonService& m_service;
    Scheduler& m_scheduler;
    std::unique_ptr<StudioKeyboardLease> m_lease;
    QPointer<QivletBLEManager> m_keyboardLink;
    QPointer<QivletBLEManager> m_lendLink;
    bool m_lent = false;
    bool m_timedOut = false;
    // A daemon too old for the lease was stopped or let go for good: on quit it is
    // brought back.
    bool m_bringBackAtQuit = false;
};
