import QtQuick
import QtQuick.Controls
import QivletConfigUI

// A single-line bordered text field of the settings sheets.
TextField {
    id: field

    font: QivletUI.font.callout
    color: QivletSettingsTheme.primaryText
    placeholderTextColor: QivletSettingsTheme.tertiaryText
    selectByMouse: true
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    background: Rectangle {
        radius: 6
        color: QivletSettingsTheme.cardBackground
        border.width: 1
        border.color: field.activeFocus ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.divider
    }
}
