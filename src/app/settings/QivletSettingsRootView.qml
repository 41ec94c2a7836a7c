import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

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
    // Cleared by the application until the window's first frame is drawn.
    property bool firstFrameDrawn: true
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
            selection: root.sidebarSelection
            link: rootView.link
            account: rootView.account
            keyboardHolder: rootView.agentLink ? rootView.agentLink.keyboardHolder : ""
            onTabClicked: tab => root.selectTab(tab)
            userTapAction: () => root.openUserCenterFromSidebar()
            deviceTapAction: () => root.openMyDevices(true)
        }

        detail: ColumnLayout {
            spacing: 0

            QivletSettingsGlobalTopBar {
                Layout.fillWidth: true
                pluginMarketAction: () => root.openPluginMarket("mine")
                pluginMarketShown: root.showsPluginMarket
            }

            // Each pane is read by its address when it first shows, so that the window's first
            // frame waits for none of them. Built piecewise between frames while the workspace
            // is hidden (under the first run's onboarding) or the window has not yet drawn,
            // at once otherwise.
            ViewLoader {
                id: detailLoader
                objectName: "detailLoader"
                Layout.fillWidth: true
                Layout.fillHeight: true
                asynchronous: !rootView.visible || !rootView.firstFrameDrawn
                readonly property string pane: rootView.panes[root.detail] ? root.detail : "hardware"
                // Once per pane: the binding above may settle while the view is being made.
                onPaneChanged: showPane()
                Component.onCompleted: showPane()
                // The hardware tab's component (the studio's) is kept once it has shown: what
                // the memory given back after a close drops is read again by a tab shown again,
                // and the studio is the heaviest to read and the tab most returned to.
                onLoaded: if (!rootView.studioComponent && detailLoader.pane === "hardware")
                    rootView.studioComponent = Qt.createComponent(Qt.resolvedUrl(rootView.panes.hardware.file))

                function showPane() {
                    const pane = rootView.panes[detailLoader.pane]
                    if (pane)
                        show(Qt.resolvedUrl(pane.file).toString(), pane.properties())
                }

                Connections {
                    target: detailLoader.item
                    ignoreUnknownSignals: true
                    function onSectionSelected(section) {
                        if (root.detail === "pluginMarket")
                            root.pluginMarketSection = section
                        else
                            root.agentSection = section
                    }
                    function onShowsDetailEdited(shows) { root.showsDeviceDetail = shows }
                    function onRouteSelected(route) { root.dynamicIslandRoute = route }
                }
            }
        }
    }

    // Each detail pane's file and what it is given, its bindings kept live as they
    // would be inline.
    property Component studioComponent: null
    readonly property var panes: ({
        pluginMarket: {
            file: "../pluginmarket/QivletPluginMarketPane.qml",
            properties: () => ({
                section: Qt.binding(() => root.pluginMarketSection),
                closeAction: () => root.closePluginMarket()
            })
        },
        myDevices: {
            file: "../devices/QivletDeviceManagementPane.qml",
            properties: () => ({
                bleManager: Qt.binding(() => rootView.bleManager),
                agentLink: Qt.binding(() => rootView.agentLink),
                showsDetail: Qt.binding(() => root.showsDeviceDetail),
                closeAction: () => root.closeMyDevices()
            })
        },
        hardware: {
            file: "HardwareStudioHost.qml",
            properties: () => ({
                studio: Qt.binding(() => rootView.studio),
                bleManager: Qt.binding(() => rootView.bleManager),
                agentLink: Qt.binding(() => rootView.agentLink)
            })
        },
        voiceInput: {
            file: "VoiceInputWorkspacePane.qml",
            properties: () => ({})
        },
        agent: {
            file: "AgentWorkbenchHost.qml",
            properties: () => ({
                section: Qt.binding(() => root.agentSection),
                bleManager: Qt.binding(() => rootView.bleManager),
                agentLink: Qt.binding(() => rootView.agentLink),
                islandState: Qt.binding(() => rootView.islandState)
            })
        },
        dynamicIsland: {
            file: "../island/QivletDynamicIslandSettingsPane.qml",
            properties: () => ({
                objectName: "islandSettingsPane",
                islandState: Qt.binding(() => rootView.islandState),
                brandName: Qt.binding(() => root.brandName),
                route: Qt.binding(() => root.dynamicIslandRoute)
            })
        }
    })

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

        // Built while the sheet is open, so each showing starts afresh; read by its
        // address when first opened. What it held goes back after it closes.
        ViewLoader {
            id: userCenterLoader
            objectName: "userCenterLoader"
            anchors.fill: parent
            focus: true
            active: root.showsUserCenter
            Component.onCompleted: setSource(Qt.resolvedUrl("../usercenter/QivletUserCenterPane.qml"), {
                bleManager: Qt.binding(() => rootView.bleManager),
                agentLink: Qt.binding(() => rootView.agentLink),
                section: Qt.binding(() => root.userCenterSection),
                closeAction: () => root.showsUserCenter = false
            })

            Connections {
                target: userCenterLoader.item
                function onSectionEdited(section) { root.userCenterSection = section }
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
