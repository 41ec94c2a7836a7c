#pragma once

#include "notch/NotchScreen.h"

#include <QPointF>
#include <QRectF>

// Where the island's hover is decided, in bottom-left screen coordinates (points):
// the hot zone that expands the resting island, the rectangle that keeps the
// expanded one, and the width of the capsule's sides beside the notch. `islandWidth`
// is the island width of the settings (already defaulted and clamped).
namespace NimboBarNotchLayout {

inline constexpr qreal kHotZoneMinimumHeight = 58;
inline constexpr qreal kSafeAreaExtra = 12;
inline constexpr qreal kRetentionHeight = 430;
inline constexpr qreal kRetentionMargin = 32;
inline constexpr qreal kMinimumSideWidth = 72;
// A screen that reports no camera housing counts as having a notch this wide.
inline constexpr qreal kDefaultNotchWidth = 300;

// Each side of the capsule: half of what the island is wider than the notch, at
// least 72.
qreal compactSideWidth(const NotchScreen& screen, qreal islandWidth);

// The island width across, at the top centre of the screen: the top safe-area inset
// plus 12 high, but at least 58.
QRectF topHotZone(const NotchScreen& screen, qreal islandWidth);

// 32 wider than the island and 430 high, at the top centre; it holds the hot zone.
QRectF expandedRetentionRect(const ScreenFrame& screen, qreal islandWidth);

// The rectangle test of the island: the left, bottom and top edges are inside, the
// right edge is outside. The top edge counts because the pointer's top pixel row
// flips onto the screen's top edge.
bool contains(const QRectF& rect, const QPointF& point);

}  // namespace NimboBarNotchLayout
