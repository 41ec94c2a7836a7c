import QtQuick
import QtQuick.Layouts
import QivletConfig

// The content of the agent log sheet: its panels, refresh and close.
ColumnLayout {
    id: sheet

    property DeviceInfoViewModel model

    spacing: 8
}
