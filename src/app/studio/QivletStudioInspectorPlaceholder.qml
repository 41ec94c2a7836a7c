import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The card of an inspector that is not in the application yet: its title and the part's role.
InspectorSection {
    id: placeholder

    property string detail

    Text {
        Layout.fillWidth: true
        text: placeholder.detail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.callout
        color: placeholder.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
    }
}
