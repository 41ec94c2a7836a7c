import QtQuick
import QtQuick.Controls
import QivletConfig
import QivletConfigUI

// One tab of the standalone mode strip: the mode's name, or while it is being
// renamed the field that edits it. A click selects the mode (committing a rename
// in progress); a double click opens the field.
Item {
    id: tab

    property QtObject studio: null
    property int mode: 0
    property string displayName
    readonly property bool isSelected: studio && studio.selectedMode === mode
    readonly property bool isEditing: studio && studio.editingModeSlot === mode

    implicitHeight: label.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        color: tab.isSelected || tab.isEditing ? QivletUI.withOpacity(QivletSystemColors.accent, 0.15) : "transparent"
    }

    Text {
        id: label
        objectName: "modeTabLabel"
        visible: !tab.isEditing
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: tab.displayName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(QivletUI.font.callout.pixelSize * 0.75)
        font: QivletUI.systemFont(QivletUI.font.callout.pixelSize, tab.isSelected ? Font.DemiBold : Font.Normal)
        color: QivletSystemColors.label
    }

    MouseArea {
        anchors.fill: parent
        visible: !tab.isEditing
        onClicked: tab.studio.selectModeTab(tab.mode)
        onDoubleClicked: tab.studio.beginModeNameEdit(tab.mode)
    }

    Loader {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        active: tab.isEditing
        sourceComponent: TextField {
            objectName: "modeNameField"
            text: tab.studio.editingModeName
            placeholderText: ""
            horizontalAlignment: Text.AlignHCenter
            font: QivletUI.systemFont(QivletUI.font.callout.pixelSize, Font.Medium)
            color: QivletSystemColors.label
            background: null
            onTextEdited: tab.studio.editingModeName = text
            onAccepted: tab.studio.commitModeNameEdit()
            Keys.onEscapePressed: tab.studio.commitModeNameEdit()
            onActiveFocusChanged: {
                tab.studio.modeNameFieldFocused = activeFocus
                if (!activeFocus)
                    tab.studio.commitModeNameEdit()
            }
            Component.onCompleted: forceActiveFocus()
        }
    }
}
