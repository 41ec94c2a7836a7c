import QtQuick
import QivletConfig
import QivletConfigUI

// The hardware tab: the studio in its embedded presentation over the whole detail
// area; each showing of the tab shows the studio. Without a studio model only the
// tab's title stands.
Item {
    id: host

    // The studio's model (QivletStudioViewModel).
    property QtObject studio: null
    // The keyboard link (QivletBLEManager) and the agent manager (AgentLinkControl)
    // the studio's device sheet uses.
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null

    Loader {
        anchors.fill: parent
        sourceComponent: host.studio ? studioView : emptyPane
    }
    Component {
        id: studioView
        QivletStudioView {
            objectName: "studioView"
            studio: host.studio
            bleManager: host.bleManager
            agentLink: host.agentLink
        }
    }
    Component {
        id: emptyPane
        QivletWrappedSettingsPane {
            title: "硬件设备"
        }
    }

    Component.onCompleted: if (studio) studio.appear()
}
