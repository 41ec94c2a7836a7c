#pragma once

class RoadWalker;

// The status area's menu, a widget menu in a window of its own: the road opens it
// where the panel's icon would (the test display has no panel) and tries it with
// the pointer and keys like the window's popups.
namespace RoadTrayMenu {

// Brings the hidden main window back by the menu's "打开主窗口"; false (with a
// fault) if it stays hidden.
bool reopenMainWindow(RoadWalker& road);
// Escape closes the menu; the main window, closed as by its title bar, comes back
// from the menu's entries (quitting aside).
void walk(RoadWalker& road);

}  // namespace RoadTrayMenu
