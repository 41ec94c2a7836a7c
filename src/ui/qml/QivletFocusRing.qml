import QtQuick
import QivletConfigUI

// Where the keyboard's focus is, the one focus style of every control: placed in a
// control, an accent ring 3 outside its edges while the control has the focus from
// the keyboard (Tab, Shift+Tab), and nothing for the focus a click gives.
// `controlRadius` is the control's own corner radius; inside a clipping row the ring
// lies within the edges (`outset` 0). An item that is no control (a text field, a
// plain item taking Tab) says when it shows with `shown`.
Rectangle {
    objectName: "focusRing"
    // The control whose focus it shows: the item it is placed in, unless set.
    property Item control: parent
    property real controlRadius: 6
    property bool shown: control !== null && control.visualFocus === true
    property real outset: 3

    anchors.fill: parent
    anchors.margins: -outset
    radius: controlRadius + outset
    z: 10
    color: "transparent"
    border.width: 2
    border.color: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.75)
    visible: shown
}
