#pragma once

#include "platform/WindowStacking.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPointer>
#include <QWindow>

// Watches the root window's _NET_CLIENT_LIST_STACKING on Qt's own connection (its
// property changes are added to the events Qt selects on the root) and raises every
// kept window that is shown when it changes. The X server itself tells of a window
// of the root that maps or restacks (where no manager runs, nothing else does): a
// window that is not override-redirect (a menu or tooltip of another program stays
// above) raises the kept ones too, once per turn of the event loop.
class X11WindowStacking final : public WindowStacking, private QAbstractNativeEventFilter {
public:
    void keepAbove(QWindow& window) override;
    void release(QWindow& window) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool start();
    void raiseKept();
    void scheduleRaise();
    // A child of the root mapped or restacked (`parent` is the event's window): the kept
    // windows rise over a managed one. Whether the event is consumed.
    bool childRestacked(unsigned long parent, unsigned long window, bool overrideRedirect);
    bool isKept(unsigned long id) const;

    QList<QPointer<QWindow>> m_kept;
    bool m_started = false;
    unsigned long m_root = 0;
    unsigned long m_stackingAtom = 0;
    // Whether the root's substructure events are Qt's as well, not only this class's.
    bool m_qtWatchesSubstructure = false;
    bool m_raiseScheduled = false;
};
