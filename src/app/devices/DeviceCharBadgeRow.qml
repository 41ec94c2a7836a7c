import QtQuick
import QivletConfig
import QivletConfigUI

// The three characteristic badges: DATA, CMD, NOTIFY.
Row {
    id: row

    property DeviceInfoViewModel model

    spacing: 8
    baselineOffset: first.baselineOffset

    DeviceCharBadge { id: first; objectName: "charBadge_DATA"; name: "DATA"; ready: row.model ? row.model.dataCharReady : false }
    DeviceCharBadge { objectName: "charBadge_CMD"; name: "CMD"; ready: row.model ? row.model.commandCharReady : false }
    DeviceCharBadge { objectName: "charBadge_NOTIFY"; name: "NOTIFY"; ready: row.model ? row.model.notifyCharReady : false }
}
