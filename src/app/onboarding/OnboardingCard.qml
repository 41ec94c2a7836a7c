import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// An icon card of the welcome step: the symbol in a tinted square beside a title
// and its explanation, which wraps while the icon stays at the top.
Rectangle {
    id: card

    property string systemImage
    property string title
    property string detail

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32
    radius: 8
    color: QivletSystemColors.controlBackground

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 32
            implicitHeight: 32
            radius: 8
            color: QivletUI.withOpacity(QivletSystemColors.accent, 0.12)
            QivletSymbol {
                anchors.centerIn: parent
                name: card.systemImage
                size: 19
                font.weight: Font.DemiBold
                color: QivletSystemColors.accent
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(16, Font.DemiBold)
                color: QivletSystemColors.label
            }
            Text {
                Layout.fillWidth: true
                text: card.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(13)
                color: QivletSystemColors.secondaryLabel
            }
        }
    }
}
