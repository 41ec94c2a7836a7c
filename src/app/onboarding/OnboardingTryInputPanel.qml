import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The try-input step: the readiness line, a large text box that holds the keyboard
// focus each time the step comes on screen (dictated text lands there as in any
// field), the speech service's status line, and the start/end and re-check
// buttons, which take no focus so that the box keeps it.
ColumnLayout {
    id: panel
    objectName: "onboardingTryInputPanel"

    // The onboarding's model; absent, the panel shows nothing.
    property UnifiedQivletOnboardingViewModel frame: null
    readonly property var header: frame ? frame.sectionHeader : ({})
    readonly property var readiness: frame ? frame.readiness : ({})
    readonly property alias field: input

    spacing: 24

    // Each showing of the step builds the panel: the cursor stands in the box at once;
    // so too when the onboarding comes back (a replay) before its view was gone.
    Component.onCompleted: input.forceActiveFocus()
    onEnabledChanged: if (enabled) input.forceActiveFocus()

    OnboardingSectionHeader {
        Layout.fillWidth: true
        title: panel.header.title || ""
        detail: panel.header.detail || ""
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14

        RowLayout {
            spacing: 10
            Rectangle {
                objectName: "tryInputReadinessDot"
                implicitWidth: 10
                implicitHeight: 10
                radius: 5
                color: QivletSystemColors[panel.readiness.dotColor] || QivletSystemColors.orange
            }
            Text {
                objectName: "tryInputReadinessLabel"
                text: panel.readiness.label || ""
                textFormat: Text.PlainText
                font: QivletUI.systemFont(15, Font.DemiBold)
                color: QivletSystemColors.label
            }
        }

        Rectangle {
            objectName: "tryInputBox"
            Layout.fillWidth: true
            implicitHeight: Math.max(110, input.implicitHeight) + 28
            radius: 8
            color: QivletSystemColors.controlBackground

            Text {
                objectName: "tryInputPlaceholder"
                visible: input.length === 0
                x: 14 + 4
                y: 14 + 8
                width: parent.width - 2 * x
                text: panel.frame ? panel.frame.tryInputPlaceholder : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(16)
                color: QivletSystemColors.tertiaryLabel
            }
            OnboardingTextArea {
                id: input
                objectName: "tryInputField"
                anchors.fill: parent
                anchors.margins: 14
                leftPadding: 4
                rightPadding: 4
                topPadding: 8
                bottomPadding: 8
                font: QivletUI.systemFont(18, Font.Medium)
                text: panel.frame ? panel.frame.tryInputFieldText : ""
                onTextChanged: if (panel.frame) panel.frame.tryInputFieldText = text
            }
        }

        Text {
            objectName: "tryInputStatusLine"
            Layout.fillWidth: true
            text: panel.frame ? panel.frame.permissionState.speechStatusMessage || "" : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(13)
            color: QivletSystemColors.secondaryLabel
        }
    }

    Row {
        spacing: 10
        OnboardingPrimaryButton {
            objectName: "tryInputToggleButton"
            focusPolicy: Qt.NoFocus
            text: panel.readiness.buttonTitle || ""
            enabled: !!panel.readiness.enabled
            onClicked: if (panel.frame) panel.frame.toggleTryExperience()
        }
        OnboardingSecondaryButton {
            objectName: "tryInputRecheckButton"
            focusPolicy: Qt.NoFocus
            text: panel.frame ? panel.frame.recheckTitle : ""
            onClicked: if (panel.frame) panel.frame.recheckPermissions()
        }
    }
}
