import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI

// The user as a member of the plug-in community: the avatar, the display name with
// the member or guest badge, the description, the phone (signed in, selectable) and a
// spinner while an account request runs.
ColumnLayout {
    id: card

    property QtObject page: null
    readonly property bool signedIn: page ? page.isLoggedIn : false

    Layout.fillWidth: true
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        spacing: 16

        UserCenterAvatar {
            objectName: "communityAvatar"
            Layout.alignment: Qt.AlignVCenter
            initial: card.signedIn && card.page ? card.page.avatarInitial : "?"
            size: 56
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "communityName"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    text: card.page ? card.page.communityDisplayName : ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: QivletUI.systemFont(17, Font.DemiBold)
                    color: QivletSettingsTheme.primaryText
                }
                Rectangle {
                    objectName: "communityBadge"
                    implicitWidth: badgeText.implicitWidth + 14
                    implicitHeight: badgeText.implicitHeight + 6
                    radius: height / 2
                    color: card.signedIn ? QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.14)
                                         : QivletSettingsTheme.controlFill
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: card.signedIn ? qsTr("社区成员") : qsTr("访客")
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(10, Font.DemiBold)
                        color: card.signedIn ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.tertiaryText
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "communityDescription"
                Layout.fillWidth: true
                text: card.page ? card.page.communityDescription : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
            // Selectable, so the number can be copied.
            TextEdit {
                objectName: "communityPhone"
                visible: text.length > 0
                Layout.fillWidth: true
                text: card.page ? card.page.communityPhone : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                font: QivletUI.monospacedFont(11)
                color: QivletSettingsTheme.tertiaryText
                selectionColor: QivletSettingsTheme.accentBlue
                selectedTextColor: QivletSystemColors.white
            }
        }

        BusyIndicator {
            objectName: "communitySpinner"
            visible: card.page ? card.page.isBusy : false
            running: visible
            padding: 0
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
    }
}
