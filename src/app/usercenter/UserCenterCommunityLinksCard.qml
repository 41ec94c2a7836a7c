import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// Three rows into the plug-in market: its store, the user's own plug-ins, and the
// store again for the SDK examples. A click asks for the market on that section.
ColumnLayout {
    id: card

    property QtObject page: null

    Layout.fillWidth: true
    spacing: 0

    Repeater {
        model: card.page ? card.page.communityLinks : []
        delegate: ColumnLayout {
            id: entry
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0

            QivletSettingsCardDivider {
                visible: entry.index > 0
            }

            T.Button {
                id: row
                objectName: "communityLink_" + entry.index
                Layout.fillWidth: true
                leftPadding: 18
                rightPadding: 18
                topPadding: 12
                bottomPadding: 12
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: if (card.page) card.page.openPluginMarket(entry.modelData.section)

                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 28
                        implicitHeight: 28
                        radius: 8
                        color: QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.12)
                        QivletSymbol {
                            anchors.centerIn: parent
                            name: entry.modelData.symbol
                            size: 14
                            font.weight: Font.DemiBold
                            color: QivletSettingsTheme.accentBlue
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: entry.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: QivletSettingsTheme.rowTitleFont
                            color: QivletSettingsTheme.primaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: entry.modelData.detail
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: QivletSettingsTheme.rowSubtitleFont
                            color: QivletSettingsTheme.secondaryText
                        }
                    }
                    QivletSymbol {
                        name: "chevron.right"
                        size: 11
                        font.weight: Font.DemiBold
                        color: QivletSettingsTheme.tertiaryText
                    }
                }
                background: Item {}
            }
        }
    }
}
