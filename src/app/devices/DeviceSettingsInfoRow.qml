import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A row of the card layout's device information: the title, then the value at the
// trailing edge, monospaced and selectable.
RowLayout {
    id: row

    property string title
    property string value

    spacing: 8

    Text {
        text: row.title
        textFormat: Text.PlainText
        font: QivletUI.font.callout
        color: QivletSettingsTheme.secondaryText
    }
    Item { Layout.fillWidth: true }
    TextEdit {
        objectName: "infoValue"
        text: row.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        font: QivletUI.monospacedFont(13)
        color: QivletSettingsTheme.primaryText
        selectedTextColor: QivletSystemColors.selectedText
        selectionColor: QivletSystemColors.selectedContentBackground
    }
}
