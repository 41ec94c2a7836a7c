import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// A titled group of one-line permission summaries; the group of the current step
// is tinted and outlined in the accent colour, springing in and out.
Item {
    id: section

    property string groupLabel
    property bool isHighlighted: false
    // [{title, granted, statusWord}], one line each in order; titles distinct within the group.
    property var items: []

    // 0 plain, 1 highlighted; the fill, outline and heading follow it.
    property real highlight: isHighlighted ? 1 : 0
    Behavior on highlight {
        // A spring of response 0.4 s and damping fraction 0.8.
        SpringAnimation { spring: 3.95; damping: 0.40; epsilon: 0.005 }
    }
    // The spring overshoots a little; a colour's opacity stays within 0 to 1.
    readonly property real shownHighlight: Math.max(0, Math.min(1, highlight))

    implicitWidth: column.implicitWidth + 24
    implicitHeight: column.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: QivletUI.withOpacity(QivletSystemColors.accent, 0.06 * section.shownHighlight)
        border.width: 1.5
        border.color: QivletUI.withOpacity(QivletSystemColors.accent, 0.45 * section.shownHighlight)
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Text {
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            text: section.groupLabel.toUpperCase()
            textFormat: Text.PlainText
            font: QivletUI.systemFont(11, Font.DemiBold)
            color: Qt.tint(QivletSystemColors.secondaryLabel,
                           QivletUI.withOpacity(QivletSystemColors.accent, section.shownHighlight))
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: section.items
                delegate: Rectangle {
                    id: line
                    required property var modelData
                    Layout.fillWidth: true
                    implicitWidth: lineRow.implicitWidth + 28
                    implicitHeight: lineRow.implicitHeight + 22
                    radius: 8
                    color: QivletSystemColors.controlBackground

                    PermissionStatusRowModel {
                        id: lineRules
                        granted: !!line.modelData.granted
                        givenWord: line.modelData.statusWord || ""
                    }

                    RowLayout {
                        id: lineRow
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        anchors.topMargin: 11
                        anchors.bottomMargin: 11
                        spacing: 9
                        Rectangle {
                            width: 9
                            height: 9
                            radius: 4.5
                            color: lineRules.granted ? QivletSystemColors.green : QivletSystemColors.orange
                        }
                        Text {
                            text: String(line.modelData.title)
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(14, Font.Medium)
                            color: QivletSystemColors.label
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: lineRules.statusWord
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(12, Font.Medium)
                            color: lineRules.granted ? QivletSystemColors.green : QivletSystemColors.orange
                        }
                    }
                }
            }
        }
    }
}
