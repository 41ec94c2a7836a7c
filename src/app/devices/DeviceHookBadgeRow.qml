import QtQuick
import QivletConfig
import QivletConfigUI

// The four hook badges, Claude, Cursor, Codex, Kimi, in caption size.
Row {
    id: row

    property DeviceInfoViewModel model
    property bool cards: false

    spacing: 10

    Repeater {
        model: row.model ? row.model.hookTools : []
        delegate: DeviceHookBadge {
            required property var modelData
            objectName: "hookBadge_" + modelData.tool
            name: modelData.name
            installed: modelData.installed
            suffix: modelData.suffix
            cards: row.cards
        }
    }
}
