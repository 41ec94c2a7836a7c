import QtQuick
import QtQuick.Layouts
import QivletConfig

// The my-device page's card layout (settingsCards): its column of cards.
ColumnLayout {
    id: body

    property DeviceInfoViewModel model

    spacing: 16
}
