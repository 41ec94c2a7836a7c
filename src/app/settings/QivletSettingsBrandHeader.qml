import QtQuick
import QivletConfigUI

// The product name at the head of the sidebar.
Text {
    text: qsTr("Qivlet Studio")
    font: QivletUI.systemFont(15, Font.DemiBold)
    color: QivletSettingsTheme.primaryText
    horizontalAlignment: Text.AlignLeft
    elide: Text.ElideRight
}
