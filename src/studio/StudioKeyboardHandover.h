#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QString>

#include <chrono>

class QivletBLEManager;
class StudioAgentControl;

// Who holds the keyboard while the studio edits: a claim makes the application the
// owner; a hand-back gives the keyboard to the agent daemon and watches until the
// daemon holds it. A claim ends a running watch, so the watch never starts the
// daemon or reports while the application holds the keyboard. Without a daemon to
// hand to (none installed, none running) the application keeps the keyboard and
// the status line says so; when the agent manager's hand-over falls back, the
// watch ends at once, in words that agree with the manager's alert. The watch
// itself raises no alert. A daemon that holds the keyboard ends the watch at once.
// GUI thread only.
class StudioKeyboardHandover : public QObject {
    Q_OBJECT
public:
    // A first pause, then at most ten checks, each a refresh and a pause before
    // reading the daemon's hold, with a pause between.
    static constexpr std::chrono::milliseconds kFirstWait{1500};
    static constexpr std::chrono::milliseconds kCheckWait{2500};
    static constexpr std::chrono::milliseconds kBetweenChecks{2000};
    static constexpr int kChecks = 10;
    static constexpr int kStartAtCheck = 2;  // the third check starts the daemon

    // `agent` may be null: the application then keeps the keyboard.
    StudioKeyboardHandover(QivletBLEManager& link, StudioAgentControl* agent, Scheduler& scheduler,
                           QObject* parent = nullptr);

    bool isTransitioning() const { return m_isTransitioning; }
    // The line of a hand-back under way: it holds while isTransitioning() does.
    static QString handingBackText();
    static QString editingText();

    // Edit mode begins: the application owns the keyboard (no change when it already does).
    void claimForEditing();
    void handBack();

signals:
    void isTransitioningChanged();
    void statusMessage(const QString& text);

private:
    void setTransitioning(bool transitioning);
    void check(int attempt);
    void finish(bool daemonHoldsKeyboard);

    QivletBLEManager& m_link;
    StudioAgentControl* m_agent;
    ScopedTimer m_timer;
    bool m_isTransitioning = false;
};
