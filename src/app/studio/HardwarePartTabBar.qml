import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The strip of part tabs over the inspector: one tab per part in the order given,
// the selected one filled and outlined, a changed one with an orange dot. A click
// reports the tab's part; the owner writes it into the selection. Where the tabs
// do not fit at their full padding they give up padding first, so that every tab
// stays within the bar; only a bar too narrow for the bare tabs scrolls.
Rectangle {
    id: bar

    property var parts: []
    property string selection
    property var dirtyParts: []
    property bool isEmbedded: false

    signal tabClicked(string part)

    implicitHeight: row.implicitHeight + 16
    color: isEmbedded ? QivletSettingsTheme.cardBackground : QivletUI.withOpacity(QivletSystemColors.controlBackground, 0.55)

    Flickable {
        anchors.fill: parent
        contentWidth: row.width + 20
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        RowLayout {
            id: row
            x: 10
            y: 8
            width: Math.max(bar.width - 20, minimumWidth)
            spacing: 4
            // Every tab at its bare content width.
            readonly property real minimumWidth: {
                let sum = spacing * Math.max(0, children.length - 2)
                for (let i = 0; i < children.length; ++i)
                    if (children[i].bareWidth !== undefined)
                        sum += children[i].bareWidth
                return sum
            }

            Repeater {
                model: bar.parts
                delegate: T.Button {
                    id: tab

                    required property string modelData
                    readonly property var info: HardwarePartTabs.tab(modelData)
                    readonly property bool isSelected: modelData === bar.selection
                    readonly property bool isDirty: bar.dirtyParts.indexOf(modelData) >= 0
                    readonly property color textColor: isSelected
                        ? (bar.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label)
                        : (bar.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel)

                    objectName: "partTab_" + modelData
                    readonly property real bareWidth: implicitContentWidth + 6
                    Layout.fillWidth: true
                    Layout.minimumWidth: bareWidth
                    Layout.preferredWidth: implicitContentWidth + 14
                    Layout.maximumWidth: Layout.preferredWidth
                    // The content stays centred in whatever width the row gives.
                    leftPadding: Math.max(0, (width - implicitContentWidth) / 2)
                    rightPadding: leftPadding
                    topPadding: 6
                    bottomPadding: 6
                    implicitWidth: implicitContentWidth + 14
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    onClicked: bar.tabClicked(modelData)
                    // The row clips: the ring lies inside the tab.
                    QivletFocusRing { controlRadius: 6; outset: 0 }

                    // Only while in a window: a tab hovered as its bar goes (the studio's page
                    // replaced, another generation's tabs) keeps its hover, and its tip would
                    // open nowhere once the delay passed.
                    ToolTip.visible: hovered && Window.window !== null
                    ToolTip.delay: 600
                    ToolTip.text: info.tooltip

                    contentItem: Row {
                        spacing: 4
                        QivletSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: tab.info.symbol
                            size: 10
                            color: tab.textColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.info.label
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            font: QivletUI.systemFont(11, tab.isSelected ? Font.DemiBold : Font.Medium)
                            color: tab.textColor
                        }
                        Rectangle {
                            objectName: "dirtyDot"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: tab.isDirty
                            width: 5
                            height: 5
                            radius: 2.5
                            color: QivletSystemColors.orange
                        }
                    }

                    background: Rectangle {
                        radius: 8
                        color: tab.isSelected
                            ? (bar.isEmbedded ? QivletSettingsTheme.controlFill : QivletUI.withOpacity(QivletSystemColors.accent, 0.14))
                            : "transparent"
                        border.width: tab.isSelected ? 1 : 0
                        border.color: bar.isEmbedded ? QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.55)
                                                     : QivletUI.withOpacity(QivletSystemColors.accent, 0.35)
                    }
                }
            }
        }
    }
}
