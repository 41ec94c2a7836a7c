import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// A question mark that shows a popover with a title and explanatory lines while the
// pointer rests on it or on the popover; it has no click action.
Item {
    id: button

    property string title
    property var lines: []
    property bool isEmbedded: false
    property real popoverWidth: 280
    // "top", "leading", "bottom" or "trailing": the icon's edge the popover points at.
    property string arrowEdge: "leading"
    readonly property alias isPresented: hover.isPresented

    implicitWidth: icon.implicitWidth
    implicitHeight: icon.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: "将指针悬停以查看说明"

    InspectorHelpButtonModel {
        id: hover
        onIsPresentedChanged: isPresented ? popover.open() : popover.close()
    }

    QivletSymbol {
        id: icon
        anchors.centerIn: parent
        name: "questionmark.circle"
        size: 15
        color: button.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
    }

    HoverHandler {
        onHoveredChanged: hovered ? hover.pointerEntered() : hover.pointerExited()
    }

    Popup {
        id: popover
        objectName: "helpPopover"
        onClosed: hover.isPresented = false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        padding: 16
        // Kept inside the window: moved along its edge where it would cross it, and
        // only where the window is smaller than its lines, cut to the window with its
        // lines scrolled.
        margins: 8
        width: button.popoverWidth
        x: button.arrowEdge === "leading" ? -width - 8
           : button.arrowEdge === "trailing" ? button.width + 8
           : (button.width - width) / 2
        // Placed by its content's height: the height the popup is given can shrink
        // where it meets the window's edge, which would move it again.
        y: button.arrowEdge === "top" ? -implicitHeight - 8
           : button.arrowEdge === "bottom" ? button.height + 8
           : Math.min(0, (button.height - implicitHeight) / 2)

        background: Rectangle {
            radius: 10
            color: QivletSettingsTheme.contentBackground
            border.width: 1
            border.color: QivletSettingsTheme.divider
        }

        // The rows are made each time the popover opens. A layout kept in the closed
        // popover would keep the rows of the lines it showed before once they are
        // replaced (Qt 6.4 does not take a removed row out of a layout whose popup is
        // closed) and lay them out again when the next part's width resizes it, after
        // they are gone.
        contentItem: Flickable {
            objectName: "helpPopoverLines"
            implicitWidth: popover.availableWidth
            implicitHeight: contentHeight
            contentWidth: width
            contentHeight: lines.item ? lines.item.implicitHeight : 0
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: interactive

            Loader {
                id: lines
                width: parent.width
                active: popover.visible
                sourceComponent: ColumnLayout {
                    // Wrapped at the popover's width from the start, so that its height
                    // is known before the popover is placed by it.
                    width: popover.availableWidth
                    spacing: 8

                    HoverHandler {
                        onHoveredChanged: hovered ? hover.pointerEntered() : hover.pointerExited()
                    }

                    Text {
                        Layout.fillWidth: true
                        text: button.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletUI.withWeight(QivletUI.font.body, Font.DemiBold)
                        color: QivletSettingsTheme.primaryText
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: QivletSettingsTheme.divider
                    }
                    Repeater {
                        model: button.lines
                        delegate: Text {
                            required property string modelData
                            Layout.fillWidth: true
                            text: modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QivletUI.font.callout
                            color: QivletSettingsTheme.secondaryText
                        }
                    }
                }
            }
        }
    }
}
