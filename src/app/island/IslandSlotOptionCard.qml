import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI
import NimboBar

// One option card of a resting-island slot: the miniature of the option in a box
// 26 high over its caption, on a rounded card whose border marks the chosen one.
// Stateless: the host says whether it is chosen and reacts to clicked().
T.AbstractButton {
    id: card

    // "left" or "right".
    property alias side: rules.side
    // The option's raw value (a button's own "display" is its icon-and-text mode).
    property alias option: rules.display
    property alias sessionCount: rules.sessionCount
    property alias focusTimer: rules.focusTimer
    property bool isSelected: false

    objectName: "slotOption_" + rules.side + "_" + rules.display
    implicitWidth: Math.max(72, content.implicitWidth)
    implicitHeight: content.implicitHeight + 28
    hoverEnabled: false

    QivletIslandSlotOptionCardModel {
        id: rules
    }

    background: Rectangle {
        objectName: "optionCardBorder"
        radius: 12
        color: QivletSettingsTheme.cardBackground
        border.width: card.isSelected ? 1.2 : 1
        border.color: card.isSelected ? QivletUI.withOpacity(QivletSettingsTheme.accentBlue, 0.55)
                                      : QivletSettingsTheme.divider
    }

    contentItem: Item {
        ColumnLayout {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Item {
                Layout.fillWidth: true
                implicitHeight: 26
                implicitWidth: glyph.implicitWidth

                Loader {
                    id: glyph
                    anchors.centerIn: parent
                    sourceComponent: rules.glyphKind === "squares" ? squares
                                   : rules.glyphKind === "symbol" ? symbol : label
                }
            }

            Text {
                objectName: "optionCaption"
                Layout.fillWidth: true
                text: rules.caption
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font: QivletUI.systemFont(11, Font.Medium)
                color: QivletSettingsTheme.secondaryText
            }
        }
    }

    Component {
        id: label
        Text {
            objectName: "optionGlyph"
            text: rules.glyphText
            textFormat: Text.PlainText
            font: rules.glyphMonospacedDigits ? QivletUI.monospacedFont(rules.glyphPixelSize, rules.glyphWeight)
                                              : QivletUI.systemFont(rules.glyphPixelSize, rules.glyphWeight)
            color: rules.glyphTertiary ? QivletSettingsTheme.tertiaryText : QivletSettingsTheme.primaryText
        }
    }
    Component {
        id: symbol
        QivletSymbol {
            objectName: "optionGlyph"
            name: rules.glyphText
            size: rules.glyphPixelSize
            font.weight: rules.glyphWeight
            color: QivletSettingsTheme.primaryText
        }
    }
    Component {
        id: squares
        Row {
            objectName: "optionGlyph"
            spacing: 3
            Repeater {
                model: 3
                Rectangle {
                    width: 8
                    height: 8
                    radius: 2
                    color: Qt.rgba(1.0, 0.55, 0.18, 1.0)
                }
            }
        }
    }
}
