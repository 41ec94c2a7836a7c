import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// One question of the questions page: the question beside its symbol, the answer
// under it, always open, and a divider; both indented 26 points. Texts are shown
// as given.
ColumnLayout {
    id: item

    property string question
    property string answer

    Layout.fillWidth: true
    Layout.topMargin: 8
    Layout.bottomMargin: 8
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        QivletSymbol {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            name: "questionmark.circle.fill"
            size: QivletUI.font.callout.pixelSize
            color: QivletSystemColors.accent
        }
        Text {
            objectName: "helpQuestion"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            text: item.question
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
            color: QivletSystemColors.label
        }
    }
    Text {
        objectName: "helpAnswer"
        Layout.fillWidth: true
        Layout.leftMargin: 26
        text: item.answer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.callout
        color: QivletSystemColors.label
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 26
        Layout.topMargin: 4
        implicitHeight: 1
        color: QivletSystemColors.separator
    }
}
