import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The my-device page's form layout (systemForm).
ScrollView {
    id: form

    property DeviceInfoViewModel model

    clip: true
    contentWidth: availableWidth
}
