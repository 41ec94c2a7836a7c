import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// One section of the device form: an optional header, the rows on a rounded group
// and an optional footer note (orange when it warns).
ColumnLayout {
    id: section

    property string header
    property string footer
    property bool footerWarns: false
    property real rowSpacing: 10
    default property alias content: group.data

    spacing: 6

    Text {
        objectName: "sectionHeader"
        visible: section.header.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: 10
        text: section.header
        textFormat: Text.PlainText
        font: QivletUI.withWeight(QivletUI.font.footnote, Font.DemiBold)
        color: QivletSystemColors.secondaryLabel
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: group.implicitHeight + 20
        radius: 8
        color: QivletSystemColors.controlBackground
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSystemColors.separator, 0.6)

        ColumnLayout {
            id: group
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: section.rowSpacing
        }
    }
    Text {
        objectName: "sectionFooter"
        visible: section.footer.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        text: section.footer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.footnote
        color: section.footerWarns ? QivletSystemColors.orange : QivletSystemColors.secondaryLabel
    }
}
