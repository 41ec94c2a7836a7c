import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// A service's line as it published it: caption, secondary.
Text {
    Layout.fillWidth: true
    visible: text.length > 0
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: QivletUI.font.caption
    color: QivletSystemColors.secondaryLabel
}
