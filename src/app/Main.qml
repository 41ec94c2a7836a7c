import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QivletConfig
import QivletConfigUI

// An ApplicationWindow, so that every control and popup of the window formats
// dates and numbers in the settings' locale.
ApplicationWindow {
    id: mainWindow
    objectName: "main"
    title: "Qivlet Studio"
    width: 1180
    height: 680
    minimumWidth: 1180
    minimumHeight: 680
    visible: false
    color: QivletSettingsTheme.windowBackground
    locale: Qt.locale(content.localeName)

    // The application's keyboard link, as the sidebar's device card reads it.
    property KeyboardLinkStatus link: null
    // The application's keyboard link itself (QivletBLEManager), for the agent panes and device pages.
    property QtObject bleManager: null
    // The hardware studio's model (QivletStudioViewModel).
    property QtObject studio: null
    // The agent manager as the agent panes and device pages use it (AgentLinkControl).
    property AgentLinkControl agentLink: null
    // The cloud account, as the sidebar's user card reads it.
    property CloudAccountSummary account: null
    // The application's one island state (NimboBarState), for the island's settings.
    property QtObject islandState: null
    // A lever notice the desktop could not show (InAppNotice).
    property InAppNotice notice: null
    // The application's start: the workspace under the first run's onboarding is built in the background.
    property bool buildsHiddenWorkspaceLater: false
    // Cleared by the application until the window has drawn its first frame: the workspace's
    // detail pane is built after it.
    property bool firstFrameDrawn: true

    // The settings root, with the first-run onboarding over it until it is completed.
    ContentView {
        id: content
        anchors.fill: parent
        link: mainWindow.link
        studio: mainWindow.studio
        bleManager: mainWindow.bleManager
        agentLink: mainWindow.agentLink
        account: mainWindow.account
        islandState: mainWindow.islandState
        buildsHiddenWorkspaceLater: mainWindow.buildsHiddenWorkspaceLater
        firstFrameDrawn: mainWindow.firstFrameDrawn
    }

    InAppNoticeStrip {
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        z: 10
        notice: mainWindow.notice
    }

    // Every showing of the window hands the delegate a fresh reopen action.
    MainWindowReopenHelper {}
    // Unused for a while, the window's looping previews hold their frame.
    WindowRestWatch {}
    // The stock menus and dialogs in the theme's light or dark.
    QivletWindowPalette { target: mainWindow.palette }
}
