#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

// Gives back what a closed view held (a pane, a sheet: cheap to make again). Once the
// last view closed a while ago and the user has not touched the window for as long
// (so that a run of quick tab changes never waits on it), the engine collects the
// script objects nobody holds and drops the compiled components no view uses; then,
// off the GUI thread, the heap returns its free pages to the system and the mapped
// pages of the fonts and of the program's own files are given back (FontFilePages,
// ProgramFilePages).
// Closes in between make one release; the start's end asks for one the same way. One per
// QML engine, GUI thread only.
class ClosedViewMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // How long after the last close, and after the user's last input, the release runs.
    static constexpr std::chrono::milliseconds kSettle{250};

    explicit ClosedViewMemory(QObject* parent = nullptr);
    ~ClosedViewMemory() override;

    // A view of the engine's was closed (its loader let its item go).
    Q_INVOKABLE void viewClosed();
    // The start has drawn its first frame and run the steps that follow it: what only the
    // start used (its code and data pages, what it made and dropped) goes back the same way.
    void startEnded();

    // Whether a release is waiting to run (or its part off the GUI thread to end).
    bool releasePending() const { return m_pending != 0 || m_releasing; }

    // What the release does (tests); by default the engine's collection, the component
    // cache's trim and, on a pool thread, the heap's trim and the mapped files' pages.
    void setRelease(std::function<void()> release) { m_release = std::move(release); }

signals:
    // A release has ended.
    void released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseOnceSettled();
    void arm(std::chrono::milliseconds delay);
    void settled();
    void release();
    void watchInput(bool watch);

    std::function<void()> m_release;
    Scheduler* m_scheduler = nullptr;
    Scheduler::TimerId m_pending = 0;
    // The monotonic time of the user's last input while a release waits.
    std::chrono::milliseconds m_lastInput{0};
    bool m_watchingInput = false;
    bool m_releasing = false;
};
