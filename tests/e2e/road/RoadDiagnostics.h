#pragma once

class RoadWalker;

// The permission diagnostics sheet's steps of the road.
namespace RoadDiagnostics {

// In the open sheet, 「打开桌面设置」 on a desktop whose settings programs answer nothing
// (the session's stand-ins): the note of what to open by hand shows below the buttons,
// brought into view for the road's reading of the window.
void settingsWithoutAProgram(RoadWalker& road);

}  // namespace RoadDiagnostics
