import QtQuick
import QivletConfigUI
import QivletConfig

// The drawn key cap of the keys and the mode key: raised with a soft shadow, or
// a recessed panel when the theme draws neumorphic caps.
Item {
    id: cap

    property string appearance
    property keyboardCanvasTheme theme
    property real cornerRadius

    SoftShadow {
        anchors.fill: surface
        anchors.margins: -reach
        visible: !cap.theme.usesNeumorphicKeyCaps
        cornerRadius: cap.cornerRadius
        radius: cap.theme.keyCapShadowRadius
        verticalOffset: cap.theme.keyCapShadowY
        color: cap.theme.keyCapShadowColor
    }

    KeyboardCanvasKeyCapItem {
        id: surface
        anchors.fill: parent
        appearance: cap.appearance
        cornerRadius: cap.cornerRadius
    }
}
