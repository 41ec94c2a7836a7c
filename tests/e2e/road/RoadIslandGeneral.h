#pragma once

class RoadWalker;

// The island tab's section "通用", reached by its segment: every control tried (its
// links aside), the display menu's "鼠标所在屏" chosen, then each choice turned back
// to what it was; last each link opens its page, whose back button shows the section
// again with its group "更多通用" closed.
namespace RoadIslandGeneral {

void walk(RoadWalker& road);

}  // namespace RoadIslandGeneral
