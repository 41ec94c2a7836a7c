import QtQuick

// The hardware tab: hosts the studio in its embedded presentation, filling the detail area.
EmptySettingsPane {
    title: "硬件设备"

    // The studio's model (QivletStudioViewModel); each showing of the tab shows the studio.
    property QtObject studio: null

    Component.onCompleted: if (studio) studio.appear()
}
