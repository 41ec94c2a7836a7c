import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// One tab of the standalone mode strip: the mode's name, or while it is being
// renamed the field that edits it. A click selects the mode (committing a rename
// in progress); a double click opens the field. Tab reaches it: Space or Return
// selects it, F2 renames it.
T.AbstractButton {
    id: tab

    property QtObject studio: null
    property int mode: 0
    property string displayName
    readonly property bool isSelected: studio && studio.selectedMode === mode
    readonly property bool isEditing: studio && studio.editingModeSlot === mode

    implicitHeight: label.implicitHeight + 12
    // Tab reaches it; a click gives no focus, so the ring shows for the keyboard only.
    focusPolicy: isEditing ? Qt.NoFocus : Qt.TabFocus
    onClicked: studio.selectModeTab(mode)
    onDoubleClicked: studio.beginModeNameEdit(mode)
    Keys.onReturnPressed: studio.selectModeTab(mode)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F2) {
            studio.beginModeNameEdit(mode)
            event.accepted = true
        }
    }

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

    // The strip clips: the ring lies inside the tab.
    QivletFocusRing { controlRadius: 4; outset: 0 }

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
