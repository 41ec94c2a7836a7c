import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The form's communication log.
ColumnLayout {
    id: block

    // The keyboard link (QivletBLEManager).
    property QtObject bleManager: null

    spacing: 0
}
