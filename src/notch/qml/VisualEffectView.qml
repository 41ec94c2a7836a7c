import QtQuick
import QivletConfigUI

// The backdrop of the floating card: the desktop's window background at 85 % with a
// one-pixel hairline inside its edge. `material` and `blendingMode` are taken once,
// when the view is made; a later change is not applied (the desktop has no
// blur-behind, so both only name what the card stands for).
Item {
    id: backdrop

    enum Material { Titlebar = 3, Selection = 4, Menu = 5, Popover = 6, Sidebar = 7, HudWindow = 13 }
    enum BlendingMode { BehindWindow = 0, WithinWindow = 1 }

    property int material: VisualEffectView.Popover
    property int blendingMode: VisualEffectView.BehindWindow
    property real radius: 0

    // What the backdrop was made with.
    property int appliedMaterial: -1
    property int appliedBlendingMode: -1
    Component.onCompleted: {
        appliedMaterial = material
        appliedBlendingMode = blendingMode
    }

    Rectangle {
        anchors.fill: parent
        radius: backdrop.radius
        readonly property color base: QivletSystemColors.windowBackground
        color: Qt.rgba(base.r, base.g, base.b, 0.85)
        border.width: 1
        border.color: QivletSystemColors.quaternaryLabel
    }
}
