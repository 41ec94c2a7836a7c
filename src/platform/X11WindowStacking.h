#pragma once

#include "platform/WindowStacking.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>
#include <QWindow>

// Watches the root window's _NET_CLIENT_LIST_STACKING on Qt's own connection (its
// property changes are added to the events Qt selects on the root) and raises every
// kept window that is shown when it changes.
class X11WindowStacking final : public WindowStacking, private QAbstractNativeEventFilter {
public:
    void keepAbove(QWindow& window) override;
    void release(QWindow& window) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool start();
    void raiseKept();

    QList<QPointer<QWindow>> m_kept;
    bool m_started = false;
    unsigned long m_root = 0;
    unsigned long m_stackingAtom = 0;
};
