#pragma once

#include <initializer_list>

class QWindow;

// Adds states to or removes them from a window's _NET_WM_STATE, the way a client
// must: into the property of a window that is not shown (Qt merges the property
// when it maps the window), as client messages to the root window, for the window
// manager, once it is. Does nothing unless the window is an X window.
namespace X11NetWmState {

enum class Change { add, remove };

// The state atoms by name, e.g. "_NET_WM_STATE_SKIP_TASKBAR". False without an X display.
bool change(QWindow& window, Change change, std::initializer_list<const char*> states);

}  // namespace X11NetWmState
