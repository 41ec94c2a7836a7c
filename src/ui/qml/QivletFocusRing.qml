import QtQuick
import QivletConfigUI

// Where the keyboard's focus is: placed in a control, an accent ring 3 outside its
// edges while the control has the focus from the keyboard (Tab, Shift+Tab), and
// nothing for the focus a click gives. `radius` is the control's own corner radius.
Rectangle {
    // The control whose focus it shows: the item it is placed in, unless set.
    property Item control: parent
    property real controlRadius: 6

    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    z: 10
    color: "transparent"
    border.width: 2
    border.color: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.75)
    visible: control !== null && control.visualFocus === true
}
