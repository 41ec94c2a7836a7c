import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The onboarding's second column: the current step's aim, the seven permissions in
// their two groups with the step's own group highlighted, and the status lines of
// the voice relay and the speech service. A display only.
ColumnLayout {
    id: panel
    objectName: "onboardingGuidePanel"

    // The onboarding's model; absent, the panel shows nothing.
    property UnifiedQivletOnboardingViewModel frame: null
    readonly property var guide: frame ? frame.guide : ({})

    spacing: 22

    Text {
        objectName: "onboardingGuideHeading"
        Layout.fillWidth: true
        text: panel.guide.heading || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.systemFont(24, Font.DemiBold)
        color: QivletSystemColors.label
    }
    Text {
        Layout.fillWidth: true
        text: panel.guide.explanation || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.systemFont(15)
        color: QivletSystemColors.secondaryLabel
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        // By index: a new snapshot updates the groups in place, so a highlight springs.
        Repeater {
            model: panel.guide.groups ? panel.guide.groups.length : 0
            delegate: PermissionGroupSection {
                required property int index
                readonly property var shown: panel.guide.groups[index] || ({})
                objectName: "onboardingGuideGroup_" + index
                Layout.fillWidth: true
                groupLabel: shown.groupLabel || ""
                isHighlighted: !!shown.isHighlighted
                items: shown.items || []
            }
        }
    }

    OnboardingDivider { Layout.fillWidth: true }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: panel.guide.statusHeading || ""
            textFormat: Text.PlainText
            font: QivletUI.systemFont(15, Font.DemiBold)
            color: QivletSystemColors.label
        }
        Repeater {
            model: panel.guide.statusLines ? panel.guide.statusLines.length : 0
            delegate: Text {
                required property int index
                objectName: "onboardingGuideStatusLine_" + index
                Layout.fillWidth: true
                text: String(panel.guide.statusLines[index] || "")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(13)
                color: QivletSystemColors.secondaryLabel
            }
        }
    }
}
