#pragma once

class RoadWalker;

// The standalone studio reached by the keyboard alone.
namespace RoadKeyboardWalk {

// With the first key's inspector shown, Tabs through every stop until the focus
// comes round again, then Shift+Tab once. Each stop must draw a visible focus ring
// (an item "focusRing" of the control, shown while it has the keyboard's focus)
// inside the view (scrolled to, not clipped away),
// and the round read from the top bar's first stop must follow the window's
// layout: the top bar, the canvas pane, the inspector, the status bar.
void walk(RoadWalker& road);

}  // namespace RoadKeyboardWalk
