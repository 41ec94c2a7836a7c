import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The device assistant's chat: the identity header (the live pet, "设备管家" and the
// linkage status), the conversation, and the composer (four chips and the input
// row). The conversation is the model's and lives as long as the pane; every row
// change scrolls to the newest message. Only the rows near the visible area exist,
// and with them their pet marks.
Item {
    id: pane

    // The application's keyboard link (QivletBLEManager) and the agent manager.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    // The scroll to the newest message and a new row's entry (0 in tests: at once).
    property int scrollDuration: 220
    property int entryDuration: 320
    readonly property alias model: conversation

    QivletAgentAssistantPaneModel {
        id: conversation
        control: pane.agentLink
        bleManager: pane.bleManager
    }
    Component.onCompleted: conversation.appeared()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "assistantHeader"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            spacing: 14

            AgentPetLiveMark {
                objectName: "assistantHeaderMark"
                size: 56
                glyphSize: 28
                cornerRadius: 16
                isCircle: false
                glyph: conversation.headerMark.glyph
                tint: conversation.headerMark.tint
                markStyle: conversation.headerMark.style
                period: conversation.headerMark.period
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5

                Text {
                    objectName: "assistantTitle"
                    text: "设备管家"
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(22, Font.Bold)
                    color: QivletSettingsTheme.primaryText
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    AgentStatusDot {
                        objectName: "assistantStatusDot"
                        active: conversation.statusDotPulses
                        baseOpacity: conversation.statusDotOpacity
                        color: conversation.statusDotReady ? QivletSystemColors.green : QivletSystemColors.orange
                    }
                    Text {
                        objectName: "assistantStatusText"
                        Layout.fillWidth: true
                        text: conversation.statusText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: QivletUI.systemFont(12)
                        color: QivletSettingsTheme.secondaryText
                    }
                }
            }

            Item { Layout.preferredWidth: 8 }

            T.AbstractButton {
                objectName: "assistantAppearanceButton"
                implicitWidth: 32
                implicitHeight: 32
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "修改 Pet 外观（Agent · 设置）"
                onClicked: conversation.editPetAppearance()
                background: Rectangle {
                    radius: 16
                    color: QivletSettingsTheme.controlFill
                }
                contentItem: QivletSymbol {
                    name: "paintbrush.pointed"
                    size: 13
                    font.weight: Font.DemiBold
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }

        // The linkage tip between the header and the conversation, in room of its own:
        // it covers no message.
        Item {
            Layout.fillWidth: true
            implicitHeight: linkageTip.bubbleSpace

            FeatureCoachTipAnchor {
                id: linkageTip
                objectName: "assistantLinkageTip"
                tipId: "tip.agent.linkage_first"
                // Asks for the one-click linkage until it is done; an edit that borrows
                // the keyboard later does not undo it.
                isActive: !conversation.isLinkageEnabled
                alignment: Qt.AlignTop | Qt.AlignRight
                enablePrimaryAction: true
            }
        }

        ListView {
            id: messageList
            objectName: "assistantMessageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 16
            topMargin: 4
            bottomMargin: 4
            boundsBehavior: Flickable.StopAtBounds
            model: conversation
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOff }

            // Whether the view keeps to its end as rows grow (their text laid out after
            // they came); a user's scroll away ends it, one back to the end resumes it.
            property bool followsEnd: true
            onMovementEnded: followsEnd = atYEnd
            onContentHeightChanged: if (followsEnd && !scrollMotion.running) Qt.callLater(messageList.keepToEnd)
            function keepToEnd() {
                if (followsEnd && !scrollMotion.running)
                    toEnd()
            }
            // The last row in view, with the bottom margin under it.
            function toEnd() {
                positionViewAtEnd()
                if (!atYEnd)
                    contentY = Math.max(originY - topMargin, originY + contentHeight + bottomMargin - height)
            }

            // Jumps to the end, then eases from where it was.
            function scrollToBottom() {
                if (count === 0)
                    return
                followsEnd = true
                scrollMotion.stop()
                const from = contentY
                toEnd()
                const to = contentY
                if (pane.scrollDuration <= 0 || !pane.visible || Math.abs(to - from) < 0.5)
                    return
                contentY = from
                scrollMotion.from = from
                scrollMotion.to = to
                scrollMotion.start()
            }
            NumberAnimation {
                id: scrollMotion
                target: messageList
                property: "contentY"
                duration: pane.scrollDuration
                easing.type: Easing.OutQuad
                onFinished: if (messageList.followsEnd && !messageList.atYEnd) messageList.toEnd()
            }
            Component.onCompleted: {
                enteringFrom = count
                Qt.callLater(scrollToBottom)
            }
            Connections {
                target: conversation
                function onRowsInserted() { Qt.callLater(messageList.scrollToBottom) }
                function onDataChanged() { Qt.callLater(messageList.scrollToBottom) }
            }

            // The first row a new row may be: rows in the list when it was made, or
            // already shown once, do not enter again when they come back into view.
            property real enteringFrom: Infinity

            delegate: AgentChatRow {
                required property var model
                required property int index
                width: ListView.view.width
                rowIndex: index
                isUser: model.isUser
                messageText: model.text
                isPending: model.isPending
                followUps: model.followUps
                avatarLook: model.isPending ? conversation.workingAvatar : conversation.restingAvatar
                onFollowUpTapped: text => conversation.sendNatural(text)
                // A new user row slides in from the trailing edge, an assistant row from
                // the leading one. (Not the view's add transition: a row that grows
                // meanwhile, a reply in place of its dots, would leave the sliding rows
                // where they were first put.)
                Component.onCompleted: {
                    if (index < messageList.enteringFrom)
                        return
                    messageList.enteringFrom = index + 1
                    enter(pane.entryDuration)
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: 1
            color: QivletSettingsTheme.divider
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 10

            Flickable {
                objectName: "assistantChipRow"
                Layout.fillWidth: true
                implicitHeight: chipRow.implicitHeight
                contentWidth: chipRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: chipRow
                    spacing: 6

                    Repeater {
                        model: conversation.chips
                        T.AbstractButton {
                            required property var modelData
                            objectName: "assistantChip_" + modelData.intent
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 5
                            bottomPadding: 5
                            implicitWidth: implicitContentWidth + leftPadding + rightPadding
                            implicitHeight: implicitContentHeight + topPadding + bottomPadding
                            onClicked: conversation.sendNatural(modelData.phrase)
                            background: Rectangle {
                                radius: 8
                                color: QivletSettingsTheme.controlFill
                            }
                            contentItem: Text {
                                text: modelData.title
                                textFormat: Text.PlainText
                                font: QivletUI.systemFont(12, Font.Medium)
                                color: QivletSettingsTheme.secondaryText
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "assistantInputRow"
                Layout.fillWidth: true
                implicitHeight: inputRow.implicitHeight
                radius: 16
                color: QivletSettingsTheme.cardBackground
                border.width: 1
                border.color: QivletSettingsTheme.divider

                RowLayout {
                    id: inputRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    TextField {
                        objectName: "assistantDraftField"
                        Layout.fillWidth: true
                        leftPadding: 14
                        rightPadding: 8
                        topPadding: 12
                        bottomPadding: 12
                        background: null
                        placeholderText: "跟管家说点什么…"
                        placeholderTextColor: QivletSettingsTheme.tertiaryText
                        font: QivletUI.systemFont(14)
                        color: QivletSettingsTheme.primaryText
                        text: conversation.draft
                        onTextEdited: conversation.draft = text
                        onAccepted: conversation.submitDraft()
                    }

                    T.AbstractButton {
                        objectName: "assistantSendButton"
                        Layout.rightMargin: 10
                        implicitWidth: 28
                        implicitHeight: 28
                        enabled: conversation.canSend
                        Accessible.name: "发送"
                        onClicked: conversation.submitDraft()
                        background: Rectangle {
                            radius: 14
                            color: conversation.canSend ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.controlFill
                        }
                        contentItem: QivletSymbol {
                            name: "arrow.up"
                            size: 12
                            font.weight: Font.Bold
                            color: conversation.canSend ? "white" : QivletSettingsTheme.tertiaryText
                        }
                    }
                }
            }
        }
    }

}
