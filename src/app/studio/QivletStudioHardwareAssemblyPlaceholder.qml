import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The fixed box under the mode panel that announces hardware assembly as a
// feature under development. It has no action.
QivletStudioPanelFrame {
    id: placeholder

    Accessible.role: Accessible.StaticText
    Accessible.name: "硬件组装，功能开发中"

    Text {
        text: "硬件组装"
        textFormat: Text.PlainText
        font: QivletUI.systemFont(placeholder.isEmbedded ? 12 : 13, Font.DemiBold)
        color: placeholder.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
    }
    Item {
        width: parent.width
        implicitHeight: Math.max(72, box.implicitHeight + 28)

        QivletOutline {
            anchors.fill: parent
            radius: 10
            dashed: true
            color: placeholder.isEmbedded ? QivletUI.withOpacity(QivletSettingsTheme.secondaryText, 0.28)
                                          : QivletSystemColors.separator
        }
        RowLayout {
            id: box
            anchors.fill: parent
            anchors.margins: 14
            spacing: 10
            QivletSymbol {
                name: "square.dashed"
                size: 18
                color: placeholder.isEmbedded ? QivletSettingsTheme.tertiaryText : QivletSystemColors.secondaryLabel
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: "自定义硬件组装"
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(QivletUI.font.callout.pixelSize, Font.Medium)
                    color: placeholder.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
                }
                Text {
                    Layout.fillWidth: true
                    text: "在此设计磁吸模块与扩展件组合，功能开发中。"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.font.caption
                    color: placeholder.isEmbedded ? QivletSettingsTheme.tertiaryText : QivletSystemColors.secondaryLabel
                }
            }
        }
    }
}
