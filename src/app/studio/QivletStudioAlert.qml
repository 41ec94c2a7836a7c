import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI

// A modal alert of the studio: a title, a plain-text message and a row of buttons.
// Each button is {text, role}: "cancel" closes on Escape, "default" answers Return,
// "destructive" is drawn in red and answers neither.
// Every way of closing reports the index of the button that closed it. With
// `details` (a tool's own output) a "详情" disclosure shows them under the message,
// closed at each opening.
Popup {
    id: alert

    property string title
    property string message
    // Text.StyledText for a fixed message with inline markup; data stays plain.
    property int messageFormat: Text.PlainText
    property var buttons: [{ text: "好", role: "cancel" }]
    // Plain text behind the "详情" disclosure; empty: no disclosure.
    property string details
    property bool detailsShown: false
    onAboutToShow: detailsShown = false
    // What the message may take of the window's height, beside the title, the details and the buttons.
    readonly property real roomForMessage: Math.max(80, (parent ? parent.height : 600) - 200 - (detailsShown ? 160 : 0))

    signal buttonClicked(int index)

    function indexOfRole(role) {
        for (let i = 0; i < buttons.length; ++i)
            if (buttons[i].role === role)
                return i
        return -1
    }
    function answer(index) {
        close()
        buttonClicked(index)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 300
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }

    // The open alert keeps the keys: a focus that went back to the window's content
    // beneath it (a file panel that closed once the alert had opened hands its focus
    // there) comes back to the alert, so Escape, Return and Tab act on it.
    Connections {
        target: alert.opened && alert.parent ? alert.parent.Window.window : null
        function onActiveFocusItemChanged() {
            let at = target.activeFocusItem
            if (!at)
                return
            while (at && at !== alert.parent)
                at = at.parent
            if (!at)
                alert.contentItem.forceActiveFocus()
        }
    }

    background: Rectangle {
        radius: 12
        color: QivletSettingsTheme.contentBackground
        border.width: 1
        border.color: QivletSettingsTheme.divider
    }

    contentItem: ColumnLayout {
        spacing: 10
        Keys.onEscapePressed: if (alert.indexOfRole("cancel") >= 0) alert.answer(alert.indexOfRole("cancel"))
        Keys.onReturnPressed: if (alert.indexOfRole("default") >= 0) alert.answer(alert.indexOfRole("default"))
        focus: true

        Text {
            objectName: "alertTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: alert.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.withWeight(QivletUI.font.body, Font.DemiBold)
            color: QivletSettingsTheme.primaryText
        }
        // A long report scrolls, so that the buttons stay in the window.
        ScrollView {
            id: messageScroll
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(messageText.implicitHeight, alert.roomForMessage)
            contentWidth: availableWidth
            clip: true
            Text {
                id: messageText
                objectName: "alertMessage"
                width: messageScroll.availableWidth
                horizontalAlignment: Text.AlignHCenter
                text: alert.message
                textFormat: alert.messageFormat
                wrapMode: Text.Wrap
                font: QivletUI.font.callout
                color: QivletSettingsTheme.secondaryText
            }
        }
        QivletSecondaryButton {
            objectName: "alertDetailsButton"
            visible: alert.details.length > 0
            Layout.alignment: Qt.AlignHCenter
            text: alert.detailsShown ? "收起详情" : "详情"
            onClicked: alert.detailsShown = !alert.detailsShown
        }
        // Ends at the last line of the details: the scrolled height is the laid-out text's.
        ScrollView {
            id: detailsScroll
            objectName: "alertDetails"
            visible: alert.detailsShown && alert.details.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(detailsText.contentHeight, 160)
            clip: true
            contentWidth: availableWidth
            contentHeight: detailsText.contentHeight
            TextEdit {
                id: detailsText
                objectName: "alertDetailsText"
                width: detailsScroll.availableWidth
                height: contentHeight
                text: alert.details
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font: QivletUI.monospacedFont(11)
                color: QivletSettingsTheme.secondaryText
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            spacing: 10
            Repeater {
                model: alert.buttons
                delegate: Loader {
                    id: slot
                    required property var modelData
                    required property int index
                    sourceComponent: modelData.role === "default" ? primary
                                   : modelData.role === "destructive" ? destructive : secondary
                    Component {
                        id: primary
                        QivletPrimaryButton {
                            objectName: "alertButton_" + slot.modelData.text
                            text: slot.modelData.text
                            onClicked: alert.answer(slot.index)
                        }
                    }
                    Component {
                        id: destructive
                        QivletPrimaryButton {
                            id: destructiveButton
                            objectName: "alertButton_" + slot.modelData.text
                            text: slot.modelData.text
                            onClicked: alert.answer(slot.index)
                            background: Rectangle {
                                radius: height / 2
                                color: QivletUI.withOpacity(QivletSystemColors.red, destructiveButton.down ? 0.82 : 1)
                            }
                        }
                    }
                    Component {
                        id: secondary
                        QivletSecondaryButton {
                            objectName: "alertButton_" + slot.modelData.text
                            text: slot.modelData.text
                            onClicked: alert.answer(slot.index)
                        }
                    }
                }
            }
        }
    }
}
