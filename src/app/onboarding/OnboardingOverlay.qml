import QtQuick
import QivletConfig

// The first-run onboarding laid over a window's workspace (the settings root, or the
// studio standing alone) until it is completed, and again after a replay: it fades
// out as it completes, and its view is built only while it shows, so that each
// return starts from the stored step.
Item {
    id: overlay

    // The window's gate (ContentViewModel): whether the onboarding is completed, and
    // what the onboarding's view reads and does.
    property ContentViewModel gate: null
    readonly property bool completed: gate ? gate.onboardingCompleted : true

    objectName: "onboardingOverlay"
    anchors.fill: parent
    z: 20
    enabled: !completed
    opacity: completed ? 0 : 1
    visible: opacity > 0
    Behavior on opacity {
        // A spring of response 0.35 s and damping fraction 0.8.
        SpringAnimation { spring: 5.16; damping: 0.46; epsilon: 0.01 }
    }

    // Whether the onboarding shows its last step, from which its primary button enters the workspace.
    readonly property bool onLastStep: {
        const frame = onboardingView.item ? onboardingView.item.model : null
        return frame !== null && frame.step === frame.stepLabels.length - 1
    }

    // What the view held goes back once it has faded out.
    ViewLoader {
        id: onboardingView
        anchors.fill: parent
        active: overlay.visible
        sourceComponent: UnifiedQivletOnboardingView {
            content: overlay.gate
        }
    }
}
