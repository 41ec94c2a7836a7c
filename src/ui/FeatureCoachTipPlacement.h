#pragma once

#include <QtGlobal>

// Where a feature tip's bubble stands beside the item it points to, never over it:
// above that target or below it, on the side asked for where the window has room
// there, else on the other; with room on neither side, on the side with more.
namespace FeatureCoachTipPlacement {

// Between the bubble and its target, and kept from the window's edge.
inline constexpr qreal kGap = 8;

// The bubble's top, in the window's coordinates, for a target spanning
// [targetTop, targetBottom] of a window `windowHeight` tall.
qreal bubbleTop(qreal targetTop, qreal targetBottom, qreal bubbleHeight, qreal windowHeight, bool below);

}  // namespace FeatureCoachTipPlacement
