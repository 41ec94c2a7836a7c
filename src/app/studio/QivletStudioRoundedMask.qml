import QtQuick
import Qt5Compat.GraphicalEffects

// The display inspector's still, its layer rounded by `radius` (the inspector sets the
// source). In a file of its own, loaded by URL: the effects module loads only with the
// first still shown, never with the studio.
OpacityMask {
    id: mask

    property real radius: 8

    maskSource: Rectangle {
        width: mask.width
        height: mask.height
        radius: mask.radius
    }
}
