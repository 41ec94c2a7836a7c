import QtQuick
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// One message of the assistant's conversation: the user's blue bubble at the
// trailing edge (at least 72 free before it), or the assistant's reply with its pet
// avatar, its card bubble (the typing dots while pending) and its follow-up links
// (a column at most 460 wide, at least 48 free after it). `slide` is the entry
// motion's share still to go.
Item {
    id: row

    property int rowIndex
    property bool isUser
    property string messageText
    property bool isPending
    property var followUps: []
    // The avatar's look (its working form while pending).
    property agentPetMarkLook avatarLook
    property real slide: 0
    signal followUpTapped(string text)

    // Slides and fades the row in over `duration` ms.
    function enter(duration) {
        if (duration <= 0)
            return
        entryMotion.duration = duration
        entryMotion.restart()
    }

    objectName: "chatRow_" + rowIndex
    implicitHeight: body.item ? body.item.implicitHeight : 0
    transform: Translate { x: row.slide * (row.isUser ? 36 : -36) }

    ParallelAnimation {
        id: entryMotion
        property int duration
        NumberAnimation { target: row; property: "slide"; from: 1; to: 0; duration: entryMotion.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: entryMotion.duration * 0.6; easing.type: Easing.OutQuad }
    }

    Loader {
        id: body
        width: row.width
        sourceComponent: row.isUser ? userRow : assistantRow
    }

    Component {
        id: userRow
        Item {
            implicitHeight: userBubble.height

            Rectangle {
                id: userBubble
                objectName: "userBubble"
                anchors.right: parent.right
                width: Math.min(userText.implicitWidth + 26, Math.max(0, parent.width - 72))
                height: userText.height + 20
                radius: 14
                color: QivletSettingsTheme.accentBlue

                Text {
                    id: userText
                    x: 13
                    y: 10
                    width: parent.width - 26
                    text: row.messageText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(14)
                    color: Qt.rgba(1, 1, 1, 0.96)
                }
            }
        }
    }

    Component {
        id: assistantRow
        Row {
            spacing: 10

            AgentPetLiveMark {
                objectName: "replyAvatar"
                size: 28
                glyphSize: 15
                cornerRadius: 14
                isCircle: true
                glyph: row.avatarLook.glyph
                tint: row.avatarLook.tint
                markStyle: row.avatarLook.style
                period: row.avatarLook.period
            }

            Column {
                id: replyColumn
                width: Math.max(0, Math.min(460, row.width - 28 - 10 - 48))
                spacing: 8

                Rectangle {
                    objectName: "assistantBubble"
                    width: Math.min((row.isPending ? typing.implicitWidth : replyMeasure.implicitWidth) + 26, replyColumn.width)
                    height: (row.isPending ? typing.implicitHeight + 4 : replyText.height) + 20
                    radius: 14
                    color: QivletSettingsTheme.cardBackground
                    border.width: 1
                    border.color: QivletSettingsTheme.divider

                    Row {
                        id: typing
                        objectName: "typingIndicator"
                        visible: row.isPending
                        x: 13
                        y: 12
                        spacing: 5

                        Repeater {
                            model: typing.visible ? 3 : 0
                            AgentTypingDot {
                                required property int index
                                anchors.verticalCenter: parent.verticalCenter
                                dotIndex: index
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "…"
                            textFormat: Text.PlainText
                            font: QivletUI.systemFont(12)
                            color: QivletSettingsTheme.tertiaryText
                        }
                    }

                    // The reply's unwrapped width, which the bubble takes up to the column's.
                    Text {
                        id: replyMeasure
                        visible: false
                        text: replyText.text
                        textFormat: Text.PlainText
                        font: replyText.font
                    }
                    TextEdit {
                        id: replyText
                        objectName: "replyText"
                        visible: !row.isPending
                        x: 13
                        y: 10
                        width: parent.width - 26
                        text: row.isPending ? "" : row.messageText
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        readOnly: true
                        selectByMouse: true
                        font: QivletUI.systemFont(14)
                        color: QivletSettingsTheme.primaryText
                        selectionColor: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.3)
                        selectedTextColor: QivletSettingsTheme.primaryText
                    }
                }

                Column {
                    objectName: "followUpLinks"
                    visible: !row.isPending && row.followUps.length > 0
                    leftPadding: 2
                    spacing: 5

                    Repeater {
                        model: row.isPending ? [] : row.followUps
                        T.AbstractButton {
                            id: link
                            required property int index
                            required property string modelData
                            objectName: "followUpLink_" + index
                            implicitWidth: linkLabel.implicitWidth
                            implicitHeight: linkLabel.implicitHeight + 2
                            onClicked: row.followUpTapped(modelData)

                            Row {
                                id: linkLabel
                                spacing: 4

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "→"
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(11, Font.Medium)
                                    color: QivletSettingsTheme.accentBlue
                                }
                                Text {
                                    id: linkText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: link.modelData
                                    textFormat: Text.PlainText
                                    font: QivletUI.systemFont(12, Font.Medium)
                                    color: QivletSettingsTheme.accentBlue

                                    // The underline, fainter than the text.
                                    Rectangle {
                                        anchors.left: parent.left
                                        anchors.right: parent.right
                                        y: parent.baselineOffset + 2
                                        height: 1
                                        color: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.35)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
