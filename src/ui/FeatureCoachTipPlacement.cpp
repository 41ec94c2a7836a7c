/*
 * Picks a side by comparing the bubble's height with the room on each side of the target.
 */
#include "ui/FeatureCoachTipPlacement.h"

namespace FeatureCoachTipPlacement {

qreal bubbleTop(qreal targetTop, qreal targetBottom, qreal bubbleHeight, qreal windowHeight, bool below)
{
    const qreal above = targetTop - kGap - bubbleHeight;
    const qreal under = targetBottom + kGap;
    // One gap parts bubble and target, the other keeps the window's edge clear.
    const qreal roomAbove = targetTop - kGap - kGap;
    const qreal roomBelow = windowHeight - kGap - under;
    const bool fitsAbove = roomAbove >= bubbleHeight;
    const bool fitsBelow = roomBelow >= bubbleHeight;
    // In a 600 tall window, a target at 100 to 140 and a bubble of 120 leave 84 above and 444
    // below, so even with `below` false the top is 148.
    if (below ? fitsBelow : !fitsAbove && fitsBelow)
        return under;
    if (fitsAbove)
        return above;
    return roomBelow > roomAbove ? under : above;
}

}  // namespace FeatureCoachTipPlacement
