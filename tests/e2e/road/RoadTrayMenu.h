#pragma once

#include <QString>

#include <functional>

class RoadWalker;

// The status area's menu, a widget menu in a window of its own: the road opens it
// where the panel's icon would (the test display has no panel) and tries it with
// the pointer and keys like the window's popups.
namespace RoadTrayMenu {

// Brings the hidden main window back by the menu's "打开主窗口"; false (with a
// fault) if it stays hidden.
bool reopenMainWindow(RoadWalker& road);
// Escape closes the menu; the main window, closed as by its title bar, comes back
// from the menu's entries; "退出 Qivlet Studio" with a change not yet written asks
// first (quitAsksWhileUnwritten).
void walk(RoadWalker& road);
// With a change the keyboard has not got, `quit` (a way to quit, `how`) asks the
// island's question, naming what is unwritten; the walker answers "取消" and the program
// stays. The change is taken back afterwards.
void quitAsksWhileUnwritten(RoadWalker& road, const QString& how, const std::function<bool()>& quit);

}  // namespace RoadTrayMenu
