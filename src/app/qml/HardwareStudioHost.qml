import QtQuick
import QivletConfig

// The hardware tab: the studio in its embedded presentation over the whole detail
// area; each showing of the tab shows the studio. Without a studio model only the
// tab's title stands.
Item {
    id: host

    // The studio's model (QivletStudioViewModel).
    property QtObject studio: null

    Loader {
        anchors.fill: parent
        sourceComponent: host.studio ? studioView : emptyPane
    }
    Component {
        id: studioView
        QivletStudioView {
            objectName: "studioView"
            studio: host.studio
        }
    }
    Component {
        id: emptyPane
        EmptySettingsPane {
            title: "硬件设备"
        }
    }

    Component.onCompleted: if (studio) studio.appear()
}
