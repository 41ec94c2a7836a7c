import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// What to open by hand after a button of the group opened no settings.
Text {
    Layout.fillWidth: true
    visible: text.length > 0
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    font: QivletUI.font.caption
    color: QivletSystemColors.orange
}
