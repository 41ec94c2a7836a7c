import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QivletConfig
import QivletConfigUI

// The application's window when the studio stands alone (the standalone
// presentation): the studio with its own top bar and sheets, in place of the
// settings window. It takes the main window's properties, and its place.
ApplicationWindow {
    id: studioWindow
    objectName: "main"
    title: "Qivlet Studio"
    width: 1180
    height: 680
    minimumWidth: 1180
    minimumHeight: 680
    visible: false
    color: QivletSystemColors.windowBackground

    // The application's keyboard link (KeyboardLinkStatus), the link itself
    // (QivletBLEManager), the studio's model (QivletStudioViewModel), the agent
    // manager (AgentLinkControl) and the cloud account (CloudAccountSummary).
    property QtObject link: null
    property QtObject bleManager: null
    property QtObject studio: null
    property QtObject agentLink: null
    property QtObject account: null
    // A lever notice the desktop could not show (InAppNotice).
    property InAppNotice notice: null

    // The first run's onboarding lies over the studio as over the settings window, and
    // comes back on a replay (the status bar's 新手引导).
    ContentViewModel {
        id: gate
        bleManager: studioWindow.bleManager
        agentLink: studioWindow.agentLink
    }

    QivletStudioView {
        objectName: "studioView"
        anchors.fill: parent
        enabled: gate.onboardingCompleted
        studio: studioWindow.studio
        bleManager: studioWindow.bleManager
        agentLink: studioWindow.agentLink
        Component.onCompleted: if (studio) studio.appear()
    }

    OnboardingOverlay {
        gate: gate
    }
    // Each showing of the window: the relay's prompt held back while the onboarding
    // waits, and the permissions read again.
    onVisibleChanged: if (visible) gate.appear()

    InAppNoticeStrip {
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        z: 10
        notice: studioWindow.notice
    }

    // Every showing of the window hands the delegate a fresh reopen action.
    MainWindowReopenHelper {}
    // Unused for a while, the window's looping previews hold their frame.
    WindowRestWatch {}
    // The stock menus and dialogs in the theme's light or dark.
    QivletWindowPalette { target: studioWindow.palette }
}
