#include "app/MainWindowPlacement.h"

#include <algorithm>

namespace MainWindowPlacement {

QRect placed(const QRect& window, const QRect& workArea, bool placedBefore, int islandBand)
{
    if (workArea.isEmpty())
        return window;
    const QRect room = workArea.adjusted(0, std::min(islandBand, workArea.height() / 2), 0, 0);
    QRect result(window.topLeft(), window.size());
    if (!placedBefore) {
        result.moveCenter(room.center());
    } else {
        // Into the room, left and top edges first: a window larger than the room keeps
        // its title bar reachable.
        result.moveLeft(std::clamp(result.left(), room.left(), std::max(room.left(), room.right() + 1 - result.width())));
        result.moveTop(std::clamp(result.top(), room.top(), std::max(room.top(), room.bottom() + 1 - result.height())));
    }
    result.moveLeft(std::max(result.left(), room.left()));
    result.moveTop(std::max(result.top(), room.top()));
    return result;
}

}  // namespace MainWindowPlacement
