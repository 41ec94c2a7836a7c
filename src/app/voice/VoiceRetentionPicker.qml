import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QivletConfigUI

// A pop-up picker of {value, label} choices in the settings look: the current label
// with the up-down chevrons; choosing reports the place through activated(index).
T.ComboBox {
    id: control

    property var choices: []
    // Each choice in the pop-up is named this followed by its value.
    property string choiceNamePrefix: "retentionChoice_"

    model: choices
    textRole: "label"
    valueRole: "value"
    leftPadding: 10
    rightPadding: 26
    topPadding: 5
    bottomPadding: 5
    implicitWidth: 110
    implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
    font: QivletUI.systemFont(13, Font.Medium)

    contentItem: Text {
        text: control.displayText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font: control.font
        color: QivletSettingsTheme.primaryText
    }
    indicator: QivletSymbol {
        x: control.width - width - 8
        y: (control.height - height) / 2
        name: "chevron.up.chevron.down"
        size: 9
        color: QivletSettingsTheme.tertiaryText
    }
    background: Rectangle {
        radius: 6
        color: QivletSettingsTheme.controlFill
        opacity: control.down ? 0.7 : 1
    }

    delegate: T.ItemDelegate {
        id: choice
        required property var modelData
        required property int index
        objectName: control.choiceNamePrefix + modelData.value
        width: ListView.view ? ListView.view.width : 110
        implicitHeight: 24
        hoverEnabled: true
        highlighted: control.highlightedIndex === index

        background: Rectangle {
            radius: 4
            color: choice.highlighted ? QivletSettingsTheme.accentBlue : "transparent"
        }
        contentItem: Row {
            leftPadding: 4
            spacing: 4
            QivletSymbol {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                name: "checkmark"
                size: 11
                opacity: choice.index === control.currentIndex ? 1 : 0
                color: choice.highlighted ? "white" : QivletSettingsTheme.primaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: choice.modelData.label
                textFormat: Text.PlainText
                font: QivletUI.systemFont(13)
                color: choice.highlighted ? "white" : QivletSettingsTheme.primaryText
            }
        }
    }

    popup: T.Popup {
        y: control.height + 2
        width: Math.max(control.width, 120)
        implicitHeight: list.contentHeight + topPadding + bottomPadding
        padding: 4

        contentItem: ListView {
            id: list
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
        }
        background: Rectangle {
            radius: 8
            color: QivletSettingsTheme.cardBackground
            border.width: 1
            border.color: QivletSettingsTheme.divider
        }
    }
}
