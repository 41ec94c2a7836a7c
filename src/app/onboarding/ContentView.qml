import QtQuick
import QtQuick.Window
import QivletConfig
import QivletConfigUI
import QivletAgentManager

// The main window's content: the settings root as the workspace and, until the
// first-run onboarding is completed, the onboarding laid over it. The workspace
// is built when it is first needed: at once when the onboarding is done, else
// under the overlay (between frames) once the onboarding shows its last step, or
// when it completes from an earlier one (Skip). Under the overlay it takes no input
// and, hidden behind it, is out of reach of assistive technologies. The gate's
// rules live in its model.
Item {
    id: contentView

    // The settings root's inputs, passed through; each may be absent.
    property KeyboardLinkStatus link: null
    property CloudAccountSummary account: null
    // The keyboard link (QivletBLEManager), which also feeds the onboarding's permissions.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    property QtObject studio: null
    property QtObject islandState: null

    readonly property alias model: gate
    readonly property Item workspace: workspaceLoader.item
    readonly property string localeName: gate.localeName

    ContentViewModel {
        id: gate
        bleManager: contentView.bleManager
        agentLink: contentView.agentLink
    }

    // With it set (the application sets it), a hidden workspace is read and built in the
    // background, between the onboarding's frames, and at once when it shows.
    property bool buildsHiddenWorkspaceLater: false
    // Until the window's first frame is drawn, the workspace's detail pane waits for it.
    property bool firstFrameDrawn: true

    ViewLoader {
        id: workspaceLoader
        anchors.fill: parent
        enabled: gate.onboardingCompleted
        // Drawn only while the overlay lets it through (as it fades): under the opaque
        // overlay it is out of the accessibility tree and costs no drawing.
        visible: gate.onboardingCompleted || overlay.opacity < 1
        asynchronous: contentView.buildsHiddenWorkspaceLater && !visible
        // Built once it is first needed (see above).
        readonly property bool needed: gate.onboardingCompleted || overlay.onLastStep
        onNeededChanged: if (needed) showWorkspace()
        Component.onCompleted: if (needed) showWorkspace()

        // By its address, so that its views are only read when it is built.
        function showWorkspace() {
            show(Qt.resolvedUrl("../settings/QivletSettingsRootView.qml").toString(), {
                objectName: "workspace",
                link: contentView.link,
                studio: contentView.studio,
                bleManager: contentView.bleManager,
                agentLink: contentView.agentLink,
                account: contentView.account,
                islandState: contentView.islandState,
                firstFrameDrawn: Qt.binding(() => contentView.firstFrameDrawn)
            })
        }
    }

    OnboardingOverlay {
        id: overlay
        gate: gate
    }

    // Each showing of the window's content: the relay's prompt and the permission reads.
    Connections {
        target: contentView.Window.window
        function onVisibleChanged() {
            if (contentView.Window.window.visible)
                gate.appear()
        }
    }
    Component.onCompleted: if (Window.window && Window.window.visible) gate.appear()
}
