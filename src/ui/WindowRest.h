#pragma once

#include "foundation/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>

class QWindow;

// Whether a window is at rest: nobody has used it for `restAfter` — no key,
// pointer, wheel, touch or drag input, and it was neither shown, exposed nor
// activated.
// While a window rests the looping previews in it (what rides the shared frame
// ticker, the pixel-art players) hold their current frame; its next input wakes
// them. Every window has one, made on first asking and dormant (never resting)
// until it is enabled: only the windows that opt in rest. GUI thread only.
class WindowRest : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds restAfter{20};

    // The window's rest, made on first asking as its child (on the standard scheduler).
    static WindowRest& of(QWindow& window);
    // The window's rest if it has been made, else null.
    static WindowRest* find(const QWindow& window);
    // Whether `window` (null: none) rests now.
    static bool rests(const QWindow* window);

    WindowRest(QWindow& window, Scheduler& scheduler);
    ~WindowRest() override;

    bool isEnabled() const { return m_enabled; }
    // Enabling starts the count from now; disabling wakes the window for good.
    void setEnabled(bool enabled);
    bool isResting() const { return m_resting; }

    // Counts as use of the window: wakes it and starts the count afresh.
    void wake();

signals:
    void restingChanged(bool resting);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm(std::chrono::milliseconds delay);
    void check();
    void setResting(bool resting);

    QPointer<QWindow> m_window;
    Scheduler& m_scheduler;
    ScopedTimer m_timer;
    QDateTime m_lastUse;
    bool m_enabled = false;
    bool m_resting = false;
};
