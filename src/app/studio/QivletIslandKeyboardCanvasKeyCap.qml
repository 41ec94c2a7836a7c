import QtQuick
import Qt5Compat.GraphicalEffects
import QivletConfig

// The drawn key cap of the keys and the mode key: raised with a soft shadow, or
// a recessed panel when the theme draws neumorphic caps.
Item {
    id: cap

    property string appearance
    property keyboardCanvasTheme theme
    property real cornerRadius

    DropShadow {
        anchors.fill: surface
        source: surface
        visible: !cap.theme.usesNeumorphicKeyCaps
        radius: cap.theme.keyCapShadowRadius
        samples: 21
        verticalOffset: cap.theme.keyCapShadowY
        color: cap.theme.keyCapShadowColor
        transparentBorder: true
        cached: true
    }

    KeyboardCanvasKeyCapItem {
        id: surface
        anchors.fill: parent
        // The shadow reads the painted surface through a layer: asked for its texture
        // on the threaded render loop, Qt 6.4's painted item warns and hands out none,
        // which left the shadow undrawn. The software renderer draws no shadows.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        appearance: cap.appearance
        cornerRadius: cap.cornerRadius
    }
}
