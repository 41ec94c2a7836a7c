import QtQuick

// The hardware tab: hosts the studio in its embedded presentation, filling the detail area.
EmptySettingsPane {
    title: "硬件设备"
}
