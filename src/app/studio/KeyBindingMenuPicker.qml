import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// A menu-style picker: the chosen entry's text with the up-down chevrons; pressed, it
// opens the entries under itself. With no entry chosen the button shows no text.
T.Button {
    id: picker

    property var options: []
    property int currentIndex: -1
    property bool isEmbedded: false

    signal activated(int value)

    readonly property string currentText: currentIndex >= 0 && currentIndex < options.length ? options[currentIndex].text : ""

    leftPadding: 7
    rightPadding: 5
    topPadding: 2
    bottomPadding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 22
    onClicked: menu.open()

    contentItem: Row {
        spacing: 4
        Text {
            objectName: "pickerText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, picker.availableWidth - chevron.width - 4)
            text: picker.currentText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletUI.font.caption
            color: picker.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
        QivletSymbol {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            size: 9
            color: picker.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
        }
    }
    background: Rectangle {
        radius: 5
        color: picker.down ? QivletUI.colorToken.hover : QivletUI.colorToken.control
        border.width: 1
        border.color: QivletUI.withOpacity(QivletSystemColors.label, 0.14)
    }

    QivletFocusRing { controlRadius: 5 }

    KeyBindingMenuPopup {
        id: menu
        y: picker.height + 2
        width: Math.max(160, picker.width)
        options: picker.options
        currentIndex: picker.currentIndex
        isEmbedded: picker.isEmbedded
        onChosen: index => picker.activated(picker.options[index].value)
    }
}
