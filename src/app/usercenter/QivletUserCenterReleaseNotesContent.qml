import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The release notes page: the current version (never its build) and the notice
// that the full notes are still to come.
ColumnLayout {
    id: page

    readonly property QivletUserCenterReleaseNotesContentModel model: notes

    spacing: 16

    QivletUserCenterReleaseNotesContentModel {
        id: notes
    }

    QivletSettingsCard {
        objectName: "releaseNotesCard"
        Layout.fillWidth: true
        sectionTitle: "当前版本"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10

            Text {
                objectName: "releaseNotesVersion"
                Layout.fillWidth: true
                text: "Qivlet Studio " + notes.versionText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Text {
                Layout.fillWidth: true
                text: "完整版本说明与更新日志即将开放。"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }
    }
}
