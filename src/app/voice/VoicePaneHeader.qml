import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The title and one-line hint at the top of a voice settings pane, 6 apart.
ColumnLayout {
    property string title
    property string subtitle

    spacing: 6

    Text {
        // The pane's title, as the settings frame looks for it.
        objectName: "voiceSectionTitle"
        Layout.fillWidth: true
        text: parent.title
        textFormat: Text.PlainText
        font: QivletSettingsTheme.pageTitleFont
        color: QivletSettingsTheme.primaryText
    }
    Text {
        objectName: "voicePaneSubtitle"
        Layout.fillWidth: true
        text: parent.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletSettingsTheme.rowSubtitleFont
        color: QivletSettingsTheme.secondaryText
    }
}
