import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// The box around an input field: the full width offered, the field inset 12 and 9,
// on the control fill with a hairline border and no focus ring of its own. What it
// holds gets the row title font and the primary text colour.
//   UserCenterFieldChrome { TextField { ... } }
T.Pane {
    id: chrome

    Layout.fillWidth: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font: QivletSettingsTheme.rowTitleFont
    palette.text: QivletSettingsTheme.primaryText
    palette.windowText: QivletSettingsTheme.primaryText

    background: Rectangle {
        radius: 10
        color: QivletSettingsTheme.controlFill
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSettingsTheme.divider, 0.95)
    }
}
