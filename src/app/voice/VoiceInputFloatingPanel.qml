import QtQuick
import QtQuick.Window
import QivletConfig

// The floating voice panel: a borderless, transparent window holding the capsule.
Window {
    id: panel

    property VoiceInputFloatingHUDModel model: null

    width: 180
    height: 58
    visible: false
    color: "transparent"
    title: "Qivlet Voice"

    VoiceInputFloatingHUD {
        anchors.fill: parent
        model: panel.model
    }
}
