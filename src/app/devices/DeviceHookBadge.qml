import QtQuick
import QivletConfig
import QivletConfigUI

// One tool's hook badge: a green filled check mark and the primary colour when the
// tool runs our hooks as this build writes them, an empty circle and the secondary
// colour when not; after the name the linkage page's word for the tool's state
// (" · 待信任", " · 旧版", " · 未安装" …).
Row {
    id: badge

    property string name
    property bool installed: false
    property string suffix
    property font font: QivletUI.font.caption
    // The card layout's colours instead of the system ones.
    property bool cards: false

    readonly property color textColor: installed
        ? (cards ? QivletSettingsTheme.primaryText : QivletSystemColors.label)
        : (cards ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel)

    spacing: 4

    QivletSymbol {
        objectName: "hookSymbol"
        anchors.verticalCenter: parent.verticalCenter
        name: badge.installed ? "checkmark.circle.fill" : "circle"
        size: badge.font.pixelSize
        color: badge.installed ? QivletSystemColors.green : badge.textColor
    }
    Text {
        objectName: "hookName"
        anchors.verticalCenter: parent.verticalCenter
        text: badge.name + " Hooks" + badge.suffix
        textFormat: Text.PlainText
        font: badge.font
        color: badge.textColor
    }
}
