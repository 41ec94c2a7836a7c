#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Gives back what a closed view held (a pane, a sheet: cheap to make again). A while
// after the last view closed, once its items are gone, the engine collects the
// script objects nobody holds, the heap returns its free pages to the system and the
// fonts' mapped pages are given back (FontFilePages).
// Closes in between make one release. One per QML engine, GUI thread only.
class ClosedViewMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // How long after the last close the release runs.
    static constexpr std::chrono::milliseconds kSettle{1000};

    explicit ClosedViewMemory(QObject* parent = nullptr);
    ~ClosedViewMemory() override;

    // A view of the engine's was closed (its loader let its item go).
    Q_INVOKABLE void viewClosed();

    // What the release does (tests); by default the engine's collection and the heap's trim.
    void setRelease(std::function<void()> release) { m_release = std::move(release); }

private:
    void release();

    std::function<void()> m_release;
    Scheduler* m_scheduler = nullptr;
    Scheduler::TimerId m_pending = 0;
};
