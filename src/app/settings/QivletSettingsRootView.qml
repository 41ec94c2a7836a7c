import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI
import QivletAgentManager

// The main window's workspace: the sidebar with the four tabs, the top bar over the
// detail area (the selected tab's workspace, the plug-in market or my devices) and
// the user centre as a sheet. All state lives in the model.
Item {
    id: rootView

    // The keyboard link and the cloud account the sidebar cards read; absent until
    // the application has them.
    property KeyboardLinkStatus link: null
    property CloudAccountSummary account: null
    // The application's keyboard link (QivletBLEManager) and the agent manager
    // (AgentLinkControl) the agent panes and device pages use; absent until the
    // application has them.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    // The hardware studio's model (QivletStudioViewModel); absent until the application has it.
    property QtObject studio: null
    // The application's island state (NimboBarState); absent until the application has it.
    property QtObject islandState: null
    readonly property alias model: root
    // The locale of the window and of the user-centre sheet (the window applies it).
    readonly property string localeName: root.localeName

    QivletSettingsRootViewModel {
        id: root
    }

    QivletSettingsRootChrome {
        anchors.fill: parent

        sidebar: QivletSettingsFlatSidebar {
            tabs: root.tabs
            selection: root.selectedTab
            link: rootView.link
            account: rootView.account
            daemonHoldsKeyboard: AgentManager.isAgentBLEConnected
            onTabClicked: tab => root.selectTab(tab)
            userTapAction: () => root.openUserCenterFromSidebar()
            deviceTapAction: () => root.openMyDevices(true)
        }

        detail: ColumnLayout {
            spacing: 0

            QivletSettingsGlobalTopBar {
                Layout.fillWidth: true
                pluginMarketAction: () => root.openPluginMarket("mine")
            }

            // Built piecewise between frames while the workspace is hidden (under the first
            // run's onboarding), at once when it shows.
            Loader {
                objectName: "detailLoader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                asynchronous: !rootView.visible
                sourceComponent: {
                    switch (root.detail) {
                    case "pluginMarket": return pluginMarketPane
                    case "myDevices": return myDevicesPane
                    case "voiceInput": return voiceInputPane
                    case "agent": return agentPane
                    case "dynamicIsland": return islandPane
                    default: return hardwarePane
                    }
                }
            }
        }
    }

    Component {
        id: pluginMarketPane
        QivletPluginMarketPane {
            section: root.pluginMarketSection
            onSectionSelected: section => root.pluginMarketSection = section
            closeAction: () => root.closePluginMarket()
        }
    }
    Component {
        id: myDevicesPane
        QivletDeviceManagementPane {
            bleManager: rootView.bleManager
            agentLink: rootView.agentLink
            showsDetail: root.showsDeviceDetail
            onShowsDetailEdited: shows => root.showsDeviceDetail = shows
            closeAction: () => root.closeMyDevices()
        }
    }
    Component {
        id: hardwarePane
        HardwareStudioHost { studio: rootView.studio; bleManager: rootView.bleManager; agentLink: rootView.agentLink }
    }
    Component {
        id: voiceInputPane
        VoiceInputWorkspacePane {}
    }
    Component {
        id: agentPane
        AgentWorkbenchHost {
            section: root.agentSection
            bleManager: rootView.bleManager
            agentLink: rootView.agentLink
            islandState: rootView.islandState
            onSectionSelected: section => root.agentSection = section
        }
    }
    Component {
        id: islandPane
        QivletDynamicIslandSettingsPane {
            objectName: "islandSettingsPane"
            islandState: rootView.islandState
            brandName: root.brandName
            route: root.dynamicIslandRoute
            onRouteSelected: route => root.dynamicIslandRoute = route
        }
    }

    // The user centre: a sheet of 880 × 620 over the whole window.
    Popup {
        id: userCenter
        objectName: "userCenterSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 880
        height: 620
        padding: 0
        modal: true
        locale: Qt.locale(root.localeName)
        focus: true
        closePolicy: Popup.CloseOnEscape
        onClosed: root.showsUserCenter = false
        background: Rectangle {
            radius: 12
            color: QivletSettingsTheme.contentBackground
        }
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }

        // Built while the sheet is open, so each showing starts afresh.
        Loader {
            objectName: "userCenterLoader"
            anchors.fill: parent
            focus: true
            active: root.showsUserCenter
            sourceComponent: QivletUserCenterPane {
                bleManager: rootView.bleManager
                agentLink: rootView.agentLink
                section: root.userCenterSection
                closeAction: () => root.showsUserCenter = false
                onSectionEdited: section => root.userCenterSection = section
            }
        }
    }

    Connections {
        target: root
        function onChanged() {
            if (root.showsUserCenter && !userCenter.opened)
                userCenter.open()
            else if (!root.showsUserCenter && userCenter.visible)
                userCenter.close()
        }
    }
}
