import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI
import NimboBar

// The library's own expanded island, for a host that brings none: a header with the
// device line and a chevron that compacts the island, four capability tiles and a
// footnote, as wide as the state's island width. It tells its host `appear()` each
// time it comes on screen and `hoverChanged(h)` as the pointer enters and leaves it;
// the chevron asks for `compact()`.
Item {
    id: menu

    property NimboBarState islandState: null

    signal appear()
    signal hoverChanged(bool hovering)
    signal compact()

    NimboBarExpandedMenuModel {
        id: menuModel
        state: menu.islandState
    }

    implicitWidth: menuModel.panelWidth
    implicitHeight: stack.implicitHeight

    onVisibleChanged: {
        if (visible)
            appear()
    }
    Component.onCompleted: {
        if (visible)
            appear()
    }

    HoverHandler {
        id: hover
        onHoveredChanged: menu.hoverChanged(hovered)
    }

    ColumnLayout {
        id: stack
        width: menu.width
        anchors.centerIn: parent
        spacing: 12

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            spacing: 10

            QivletSymbol {
                name: "keyboard"
                size: 20
                color: NimboBarDesignTokens.color.accentCyan
            }
            ColumnLayout {
                spacing: 2
                Text {
                    text: menuModel.title
                    textFormat: Text.PlainText
                    font: NimboBarDesignTokens.typography.title
                    color: NimboBarDesignTokens.color.textPrimary
                }
                Text {
                    objectName: "subtitle"
                    Layout.fillWidth: true
                    text: menuModel.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: NimboBarDesignTokens.typography.subtitle
                    color: NimboBarDesignTokens.color.textSecondary
                }
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: compactButton
                objectName: "compactButton"
                implicitWidth: 24
                implicitHeight: 24
                onClicked: menu.compact()
                contentItem: QivletSymbol {
                    name: "chevron.up"
                    size: 13
                    color: NimboBarDesignTokens.color.textPrimary
                    opacity: compactButton.pressed ? 0.6 : 1
                }
            }
        }

        RowLayout {
            objectName: "tiles"
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: menuModel.tiles
                delegate: AbstractButton {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: "tile_" + modelData.title
                    implicitWidth: 90
                    implicitHeight: 64
                    onClicked: menuModel.openTile(index)
                    background: Rectangle {
                        radius: 8
                        color: NimboBarDesignTokens.color.fillSoft
                        opacity: tile.pressed ? 0.7 : 1
                    }
                    contentItem: Column {
                        spacing: 4
                        topPadding: 6
                        QivletSymbol {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: tile.modelData.systemName
                            size: 16
                            color: tile.modelData.tint
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.modelData.title
                            textFormat: Text.PlainText
                            font: NimboBarDesignTokens.typography.tileTitle
                            color: NimboBarDesignTokens.color.textPrimary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.modelData.badge
                            textFormat: Text.PlainText
                            font: NimboBarDesignTokens.typography.tileBadge
                            color: NimboBarDesignTokens.color.textSecondary
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            Text {
                objectName: "footnote"
                text: menuModel.footnote
                textFormat: Text.PlainText
                font: NimboBarDesignTokens.typography.footnote
                color: NimboBarDesignTokens.color.textSecondary
            }
        }
    }
}
