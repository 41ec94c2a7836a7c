import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// One effect of a click on the studio's lever: its number in a circle, green when
// the effect takes place and orange when it no longer does, beside its title and
// description. Texts are shown as given.
RowLayout {
    id: row

    property string number
    property string title
    property string description
    property bool works: true

    Layout.fillWidth: true
    spacing: 10

    Rectangle {
        objectName: "helpTriggerCircle"
        Layout.alignment: Qt.AlignTop
        implicitWidth: 20
        implicitHeight: 20
        radius: 10
        color: row.works ? QivletSystemColors.green : QivletSystemColors.orange
        Text {
            anchors.centerIn: parent
            text: row.number
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.caption, Font.Bold)
            color: QivletSystemColors.white
        }
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
            color: QivletSystemColors.label
        }
        Text {
            objectName: "helpRowText"
            Layout.fillWidth: true
            text: row.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.callout
            color: QivletSystemColors.secondaryLabel
        }
    }
}
