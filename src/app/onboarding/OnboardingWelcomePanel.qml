import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The welcome step: the heading and subtitle, then the three cards of what follows.
ColumnLayout {
    id: panel
    objectName: "onboardingWelcomePanel"

    // The onboarding's model; absent, the panel shows nothing.
    property UnifiedQivletOnboardingViewModel frame: null
    readonly property var content: frame ? frame.welcome : ({})

    spacing: 28

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: panel.content.heading || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(32, Font.DemiBold)
            color: QivletSystemColors.label
        }
        Text {
            Layout.fillWidth: true
            text: panel.content.subtitle || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(16)
            color: QivletSystemColors.secondaryLabel
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14
        Repeater {
            model: panel.content.cards || []
            delegate: OnboardingCard {
                required property var modelData
                objectName: "onboardingCard_" + modelData.systemImage
                Layout.fillWidth: true
                systemImage: modelData.systemImage
                title: modelData.title
                detail: modelData.detail
            }
        }
    }
}
