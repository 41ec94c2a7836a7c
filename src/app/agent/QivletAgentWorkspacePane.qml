import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The agent tab: the section picker over the pane of the selected section. The
// section belongs to the settings root: a segment asks for it with sectionSelected.
// One loader, so every showing of a section creates its pane afresh. The agent's
// report of an action taken on this tab (the linkage, the daemon's buttons, the
// assistant's requests) shows here at once, one alert at a time.
Rectangle {
    id: workspace

    // The application's keyboard link (QivletBLEManager), the agent manager and the
    // island state, handed on to the panes.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    property QtObject islandState: null
    // The selected section's raw value.
    property string section: "assistant"
    signal sectionSelected(string section)

    color: QivletSettingsTheme.contentBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        QivletAgentSectionPicker {
            objectName: "agentSectionPicker"
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            selection: workspace.section
            onPicked: section => workspace.sectionSelected(section)
        }

        Loader {
            id: sectionLoader
            objectName: "agentSectionLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: workspace.section === "status" ? statusPane
                           : workspace.section === "general" ? generalPane : assistantPane
        }
    }

    Component {
        id: assistantPane
        Item {
            QivletAgentAssistantPane {
                objectName: "agentAssistantPane"
                anchors.fill: parent
                anchors.leftMargin: 28
                anchors.rightMargin: 28
                anchors.bottomMargin: 16
                bleManager: workspace.bleManager
                agentLink: workspace.agentLink
            }
        }
    }

    Component {
        id: statusPane
        ScrollView {
            id: statusScroll
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            readonly property bool asking: status.asking

            Item {
                width: statusScroll.availableWidth
                implicitHeight: status.implicitHeight + 28

                QivletAgentStatusPane {
                    id: status
                    objectName: "agentStatusPane"
                    x: 28
                    width: parent.width - 56
                    bleManager: workspace.bleManager
                    agentLink: workspace.agentLink
                }
            }
        }
    }

    Component {
        id: generalPane
        ScrollView {
            id: generalScroll
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            Item {
                width: generalScroll.availableWidth
                implicitHeight: general.implicitHeight + 28

                QivletAgentGeneralPane {
                    id: general
                    objectName: "agentGeneralPane"
                    x: 28
                    width: parent.width - 56
                    islandState: workspace.islandState
                }
            }
        }
    }

    QivletStudioAlert {
        id: agentAlert
        objectName: "agentUserAlert"
        title: "Agent"
        message: workspace.agentLink ? workspace.agentLink.agentUserAlert : ""
        details: workspace.agentLink ? workspace.agentLink.agentUserAlertDetails : ""
        onButtonClicked: if (workspace.agentLink) workspace.agentLink.dismissAgentUserAlert()
    }
    // The alert follows the agent link, also when it was raised before the tab showed,
    // and only while the tab shows: the studio's own view presents the same alert. A
    // report that comes while the pane asks a question of its own opens once it is answered.
    readonly property bool paneAsks: !!sectionLoader.item && sectionLoader.item.asking === true
    onPaneAsksChanged: syncAlert()
    function syncAlert() {
        if (!workspace.Window.window)
            return
        if (workspace.agentLink && workspace.agentLink.hasAgentUserAlert && workspace.visible) {
            if (!agentAlert.visible && !workspace.paneAsks)
                agentAlert.open()
        } else {
            agentAlert.close()
        }
    }
    Connections {
        target: workspace.agentLink
        function onChanged() { workspace.syncAlert() }
    }
    Window.onWindowChanged: Qt.callLater(syncAlert)
    onVisibleChanged: syncAlert()
    Component.onCompleted: syncAlert()
}
