import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// A permission step (the dialog step or the System Settings step): its header, a
// row per permission with its button, and "重新检查" with what it found. What each row shows comes
// from the model by the snapshot; the buttons only call its actions.
ColumnLayout {
    id: panel
    objectName: "onboardingPermissionsPanel"

    // The onboarding's model; absent, the panel shows nothing.
    property UnifiedQivletOnboardingViewModel frame: null
    readonly property var rows: frame ? frame.rows : []
    readonly property var header: frame ? frame.sectionHeader : ({})

    spacing: 24

    OnboardingSectionHeader {
        Layout.fillWidth: true
        title: panel.header.title || ""
        detail: panel.header.detail || ""
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        // By index: a new snapshot updates the rows in place, even under a press.
        Repeater {
            model: panel.rows.length
            delegate: PermissionStatusRow {
                id: row
                required property int index
                readonly property var shown: panel.rows[index] || ({})
                objectName: "permissionRow_" + (shown.kind || "")
                Layout.fillWidth: true
                title: shown.title || ""
                detail: shown.detail || ""
                granted: !!shown.granted
                statusWord: shown.statusWord || ""
                actionTitle: shown.actionTitle || ""
                action: () => { if (panel.frame) panel.frame.requestPermission(row.shown.kind) }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Row {
            spacing: 10
            OnboardingSecondaryButton {
                objectName: "onboardingRecheckButton"
                text: panel.frame ? panel.frame.recheckTitle : ""
                onClicked: if (panel.frame) panel.frame.recheckPermissions()
            }
        }
        Text {
            objectName: "onboardingRecheckResult"
            Layout.fillWidth: true
            visible: text.length > 0
            text: panel.frame ? panel.frame.recheckResult : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(12)
            color: QivletSystemColors.secondaryLabel
        }
    }
}
