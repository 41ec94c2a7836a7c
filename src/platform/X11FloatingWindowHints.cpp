/*
 * Requests four _NET_WM_STATE atoms in a single X11NetWmState change, and supplies this class as
 * the shared FloatingWindowHints, built on first use.
 */
#include "platform/X11FloatingWindowHints.h"

#include "platform/X11NetWmState.h"

void X11FloatingWindowHints::apply(QWindow& window)
{
    X11NetWmState::change(window, X11NetWmState::Change::add,
                          {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER"});
}

FloatingWindowHints& FloatingWindowHints::standard()
{
    static X11FloatingWindowHints hints;
    return hints;
}
