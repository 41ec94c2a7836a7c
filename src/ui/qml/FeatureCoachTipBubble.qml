import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// The card of one feature tip: hand symbol, title, explanation, the where-to-click
// chip, "知道了" and, when showsPrimaryAction, the tip's shortcut button. Keeps no
// state; the anchor creates it and runs the controller on its signals.
Item {
    id: bubble

    property string tipId
    property bool showsPrimaryAction
    signal dismissed()
    signal primaryTriggered()

    readonly property string primaryActionTitle: FeatureCoachTips.primaryActionTitle(tipId)

    implicitWidth: 380
    implicitHeight: content.implicitHeight + 28

    component SmallButton: T.Button {
        id: button
        property bool prominent
        font: QivletUI.systemFont(11, prominent ? Font.DemiBold : Font.Normal)
        leftPadding: 9
        rightPadding: 9
        topPadding: 3
        bottomPadding: 3
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.prominent ? QivletSystemColors.white : QivletSettingsTheme.primaryText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 5
            color: button.prominent
                   ? QivletUI.withOpacity(QivletSettingsTheme.accentBlue, button.down ? 0.82 : 1)
                   : (button.down ? QivletSettingsTheme.divider : QivletSettingsTheme.controlFill)
            border.width: button.prominent ? 0 : 0.5
            border.color: QivletSettingsTheme.divider
        }
        QivletFocusRing { controlRadius: 5 }
    }

    SoftShadow {
        anchors.fill: parent
        anchors.margins: -reach
        cornerRadius: 12
        radius: 12
        verticalOffset: 4
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    Rectangle {
        objectName: "bubbleCard"
        anchors.fill: parent
        radius: 12
        color: QivletSettingsTheme.cardBackground
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.35)
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            QivletSymbol {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 1
                name: "hand.point.up.left.fill"
                size: 14
                font.weight: Font.DemiBold
                color: QivletSettingsTheme.accentBlue
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 6

                Text {
                    objectName: "tipTitle"
                    Layout.fillWidth: true
                    text: FeatureCoachTips.title(bubble.tipId)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(13, Font.DemiBold)
                    color: QivletSettingsTheme.primaryText
                }
                Text {
                    objectName: "tipMessage"
                    Layout.fillWidth: true
                    text: FeatureCoachTips.message(bubble.tipId)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(12)
                    color: QivletSettingsTheme.secondaryText
                }
                Rectangle {
                    objectName: "tipChip"
                    Layout.fillWidth: true
                    implicitHeight: chipRow.implicitHeight + 12
                    radius: 8
                    color: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.1)

                    RowLayout {
                        id: chipRow
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        anchors.topMargin: 6
                        anchors.bottomMargin: 6
                        spacing: 6

                        Text {
                            text: qsTr("去点")
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(10, Font.DemiBold)
                            color: QivletSettingsTheme.accentBlue
                        }
                        Text {
                            objectName: "tipAnchorLabel"
                            Layout.fillWidth: true
                            text: FeatureCoachTips.anchorLabel(bubble.tipId)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: QivletUI.systemFont(11, Font.Medium)
                            color: QivletSettingsTheme.primaryText
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            SmallButton {
                objectName: "dismissButton"
                text: qsTr("知道了")
                onClicked: bubble.dismissed()
            }
            Item { Layout.fillWidth: true }
            SmallButton {
                objectName: "primaryButton"
                visible: bubble.showsPrimaryAction && bubble.primaryActionTitle.length > 0
                prominent: true
                text: bubble.primaryActionTitle
                onClicked: bubble.primaryTriggered()
            }
        }
    }
}
