import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// The settings pages' switch, without a label. It shows isOn; a move emits
// moved(value) and leaves isOn to the caller, so once the caller has acted the
// switch shows isOn again and a value the caller refused springs back. `small` is
// the compact size of list rows.
T.Switch {
    id: toggle

    property bool isOn
    property bool small: false
    signal moved(bool value)

    checked: isOn
    implicitWidth: small ? 32 : 38
    implicitHeight: small ? 18 : 22
    opacity: enabled ? 1 : 0.5
    onToggled: {
        const value = checked
        checked = Qt.binding(() => toggle.isOn)
        toggle.moved(value)
    }

    indicator: Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: toggle.checked ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.controlFill
        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: toggle.checked ? parent.width - width - 2 : 2
            color: QivletSystemColors.white
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }
    }
    QivletFocusRing { controlRadius: toggle.height / 2 }
}
