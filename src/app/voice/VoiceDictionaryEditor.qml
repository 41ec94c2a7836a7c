import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// The editor sheet of one dictionary entry: title, phrase and replacement fields,
// "取消" and "保存". A modal sheet 360 wide. Return saves as "保存" does once both
// texts are filled, else goes on to the replacement; every way of closing other
// than saving leaves the dictionary as it was.
Popup {
    id: sheet

    // The dictionary pane's model (QivletVoiceDictionaryPaneModel).
    property QtObject model: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 360
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape
    onClosed: if (model) model.closeEditor()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }

    // Return in either field.
    function submit() {
        if (!model)
            return
        if (model.canSave)
            model.saveEditor()
        else
            replacementField.forceActiveFocus()
    }

    background: Rectangle {
        radius: 12
        color: QivletSettingsTheme.contentBackground
        border.width: 1
        border.color: QivletSettingsTheme.divider
    }

    contentItem: ColumnLayout {
        spacing: 16

        Text {
            objectName: "editorTitle"
            Layout.fillWidth: true
            text: sheet.model ? sheet.model.editorTitle : ""
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.body, Font.DemiBold)
            color: QivletSettingsTheme.primaryText
        }
        VoiceEditorField {
            objectName: "phraseField"
            Layout.fillWidth: true
            placeholderText: "原词 / 短语"
            focus: true
            text: sheet.model ? sheet.model.draftPhrase : ""
            onTextEdited: if (sheet.model) sheet.model.draftPhrase = text
            onAccepted: sheet.submit()
        }
        VoiceEditorField {
            id: replacementField
            objectName: "replacementField"
            Layout.fillWidth: true
            placeholderText: "替换为"
            text: sheet.model ? sheet.model.draftReplacement : ""
            onTextEdited: if (sheet.model) sheet.model.draftReplacement = text
            onAccepted: sheet.submit()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            QivletSecondaryButton {
                objectName: "cancelButton"
                text: "取消"
                onClicked: sheet.model.closeEditor()
            }
            QivletPrimaryButton {
                objectName: "saveButton"
                text: "保存"
                enabled: sheet.model ? sheet.model.canSave : false
                onClicked: sheet.model.saveEditor()
            }
        }
    }
}
