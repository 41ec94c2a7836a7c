#pragma once

class RoadWalker;

// The island tab's expanded-island section and its component library, each left as
// the notch island's place wants the island: opening on hover, all its modules shown
// in their first order.
namespace RoadIslandExpanded {

// On the section: its controls are tried ("交互与更多" opened by its header), the
// switches and the delay are turned back, and its two links lead to their pages and
// back to the section.
void behaviourSection(RoadWalker& road);
// On the library: its tip dismissed, every arrow and switch tried, then each module
// switched on again and moved back to its place, and the page left by its back button.
void componentLibrary(RoadWalker& road);

}  // namespace RoadIslandExpanded
