import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The Agent API key of the settings page: the field (bullets unless revealed) with
// its eye button, "保存" with the masked stored key beside it, and the note of the
// latest save below.
ColumnLayout {
    id: section

    property QivletUserCenterSettingsContentModel page: null

    Layout.fillWidth: true
    Layout.leftMargin: 18
    Layout.rightMargin: 18
    Layout.topMargin: 14
    Layout.bottomMargin: 14
    spacing: 12

    Text {
        text: "API Key"
        textFormat: Text.PlainText
        font: QivletSettingsTheme.rowTitleFont
        color: QivletSettingsTheme.primaryText
    }

    Rectangle {
        objectName: "apiKeyFieldRow"
        Layout.fillWidth: true
        implicitHeight: fieldRow.implicitHeight + 20
        radius: 10
        color: QivletSettingsTheme.controlFill

        RowLayout {
            id: fieldRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 8

            UserCenterPlainTextField {
                id: field
                objectName: "apiKeyField"
                Layout.fillWidth: true
                font: QivletUI.monospacedFont(13)
                echoMode: section.page && section.page.apiKeyRevealed ? TextInput.Normal : TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                placeholderText: section.page ? section.page.apiKeyPlaceholder : ""
                text: section.page ? section.page.apiKeyDraft : ""
                onTextEdited: if (section.page) section.page.apiKeyDraft = text
                Accessible.name: "API Key"
            }

            T.Button {
                objectName: "apiKeyRevealButton"
                implicitWidth: 22
                implicitHeight: 22
                padding: 0
                Accessible.name: section.page && section.page.apiKeyRevealed ? "隐藏 API Key" : "显示 API Key"
                onClicked: if (section.page) section.page.toggleApiKeyRevealed()
                contentItem: QivletSymbol {
                    name: section.page ? section.page.revealSymbol : "eye"
                    size: 15
                    color: QivletSettingsTheme.secondaryText
                }
                background: null
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        QivletPrimaryButton {
            objectName: "apiKeySaveButton"
            text: "保存"
            onClicked: if (section.page) section.page.saveApiKey()
        }
        Text {
            objectName: "apiKeyCurrentLine"
            visible: text.length > 0
            Layout.fillWidth: true
            text: section.page ? section.page.currentKeyLine : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }

    Text {
        objectName: "apiKeySavedNote"
        visible: text.length > 0
        Layout.fillWidth: true
        text: section.page ? section.page.apiKeySavedMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletSettingsTheme.rowSubtitleFont
        color: section.page && section.page.apiKeySaveFailed ? QivletSettingsTheme.dangerText
                                                             : QivletUI.withOpacity(QivletSystemColors.green, 0.85)
    }
}
