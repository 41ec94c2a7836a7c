import QtQuick
import QtQuick.Window

// The voice status panel's window: borderless, transparent, passing every click
// through; it shows the controller's state (VoiceStatusHUDController).
Window {
    id: panel

    property QtObject controller: null

    width: 260
    height: 58
    visible: false
    color: "transparent"
    title: "Qivlet Voice Status"

    VoiceStatusHUDView {
        anchors.fill: parent
        kind: panel.controller ? panel.controller.kind : "recording"
        title: panel.controller ? panel.controller.title : ""
        subtitle: panel.controller ? panel.controller.subtitle : ""
    }
}
