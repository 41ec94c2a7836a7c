import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI

// The top of the stacked account page: the avatar, a one-line title over a subtitle
// of at most two lines, and at the trailing edge a spinner ("busy"), the green
// "已登录" badge ("badge") or nothing (""). It keeps nothing and calls nothing.
Item {
    id: hero

    property string title
    property string subtitle
    property string avatarInitial
    property string status

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 8

    RowLayout {
        id: row
        y: 4
        width: hero.width
        spacing: 16

        UserCenterAvatar {
            objectName: "heroAvatar"
            initial: hero.avatarInitial
            size: 60
        }

        ColumnLayout {
            objectName: "heroTexts"
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            spacing: 5

            Text {
                objectName: "heroTitle"
                Layout.fillWidth: true
                text: hero.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: QivletSettingsTheme.pageTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Text {
                objectName: "heroSubtitle"
                Layout.fillWidth: true
                text: hero.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }

        Item {
            objectName: "heroSpacer"
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }

        BusyIndicator {
            objectName: "heroSpinner"
            visible: hero.status === "busy"
            running: visible
            padding: 0
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }

        Rectangle {
            objectName: "heroBadge"
            visible: hero.status === "badge"
            implicitWidth: badge.implicitWidth + 20
            implicitHeight: badge.implicitHeight + 12
            radius: height / 2
            color: QivletSettingsTheme.controlFill

            Row {
                id: badge
                anchors.centerIn: parent
                spacing: 6

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: Qt.rgba(0.35, 0.82, 0.48, 1)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("已登录")
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(11, Font.Medium)
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }
    }
}
