#pragma once

#include <QRect>

// Where the main window shows: on its screen's work area and below the band at the
// top where the notch island draws, so that the island never covers its top. A
// window placed by the user and clear of the band stays where it is.
namespace MainWindowPlacement {

// The height at the top of the work area the island may cover.
inline constexpr int kIslandBand = 58;

// `window` is the window's geometry; `placedBefore` false centres a window that has
// never been shown in the room below the band.
QRect placed(const QRect& window, const QRect& workArea, bool placedBefore, int islandBand = kIslandBand);

}  // namespace MainWindowPlacement
