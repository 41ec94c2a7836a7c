#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;

// The start-up benchmark's walk (QIVLET_FIRST_FRAME_PROBE=walk): after the main
// window's first frame it finishes a pending onboarding with "进入工作台" (three
// seconds after its last step shows, no sooner than a user would) and
// announces the time to the first frame that shows the studio (a returning start
// announces that frame as it comes), then selects every
// tab in turn, each drawn before the next, and announces that on standard error,
// each tab with the time from its selection to the first frame that shows it.
// Walking back (QIVLET_FIRST_FRAME_PROBE=walk-return), it then selects every tab
// again, each once what the pane left before it held has been given back
// (ClosedViewMemory), and announces each return's time the same way.
class StartupWalk : public QObject {
    Q_OBJECT
public:
    enum class Round { once, andBack };

    StartupWalk(QQuickWindow& window, Round round);

    // Starts once the window has drawn its first frame.
    void begin();

private:
    void finishOnboarding();
    void click(QObject* frame);
    bool studioShows() const;
    void visitNextTab();
    // Runs `then` once no release of a closed view's memory is pending.
    void afterRelease(std::function<void()> then);
    // Runs `then` on the GUI thread after the first frame drawn once `shown` holds.
    void afterFrameShowing(std::function<bool()> shown, std::function<void()> then);
    QQuickItem* find(const QString& objectName) const;
    // The `model` of the item of that name, if it shows one.
    QObject* modelOf(const QString& objectName) const;
    static void announce(const QByteArray& line);

    QPointer<QQuickWindow> m_window;
    Round m_round;
    bool m_walkingBack = false;
    QStringList m_tabs;
    bool m_tabsListed = false;
    QElapsedTimer m_clicked;
    QElapsedTimer m_selected;
};
