import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The studio's right-hand column: the part tabs, the scrolling inspector (header over
// the selected part's inspector) and the write bar; it presents the write-result alert.
// The claim of the keyboard and the selection rules are the studio's.
Rectangle {
    id: pane

    property QtObject studio: null
    property bool isEmbedded: true
    property bool bindWriteTipShowing: false
    // What the studio places on the pane (its feature tip) stands in room of its own
    // between the scrolled inspector and the write bar it points to, `tipSpace` high
    // (the tip's bubbleSpace): the inspector above shrinks and scrolls, never covered.
    default property alias overlays: tipArea.data
    property real tipSpace: 0

    color: QivletUI.withOpacity(QivletSystemColors.controlBackground, 0.35)
    clip: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HardwarePartTabBar {
            objectName: "partTabBar"
            Layout.fillWidth: true
            parts: pane.studio ? pane.studio.visibleParts : []
            selection: pane.studio ? pane.studio.selectedPart : ""
            dirtyParts: pane.studio ? pane.studio.dirtyParts : []
            isEmbedded: pane.isEmbedded
            onTabClicked: part => pane.studio.selectedPart = part
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: QivletSystemColors.separator
            opacity: pane.isEmbedded ? 0.35 : 1
        }

        ScrollView {
            id: scroll
            objectName: "inspectorScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            // A control inside that takes the keyboard's focus is scrolled into view, so its ring shows.
            function reveal(item) {
                const flick = scroll.contentItem
                if (!item || !flick || !flick.contentItem)
                    return
                let at = item
                while (at && at !== flick.contentItem)
                    at = at.parent
                if (!at)
                    return
                const r = item.mapToItem(flick.contentItem, 0, 0, item.width, item.height)
                const margin = 8
                const most = Math.max(0, flick.contentHeight - flick.height)
                if (r.y < flick.contentY + margin)
                    flick.contentY = Math.max(0, r.y - margin)
                else if (r.y + r.height > flick.contentY + flick.height - margin)
                    flick.contentY = Math.min(most, r.y + r.height - flick.height + margin)
            }
            Connections {
                target: pane.Window.window
                function onActiveFocusItemChanged() { scroll.reveal(pane.Window.window.activeFocusItem) }
            }

            Item {
                readonly property real inset: pane.isEmbedded ? 14 : 20
                width: scroll.availableWidth - (scroll.ScrollBar.vertical.visible ? scroll.ScrollBar.vertical.width : 0)
                implicitHeight: column.implicitHeight + 2 * inset

                ColumnLayout {
                    id: column
                    x: parent.inset
                    y: parent.inset
                    width: parent.width - 2 * parent.inset
                    spacing: 16

                    QivletStudioInspectorHeader {
                        Layout.fillWidth: true
                        studio: pane.studio
                        isEmbedded: pane.isEmbedded
                    }
                    QivletStudioInspectorDispatch {
                        objectName: "inspectorDispatch"
                        Layout.fillWidth: true
                        studio: pane.studio
                        isEmbedded: pane.isEmbedded
                    }
                }
            }
        }

        Item {
            id: tipArea
            objectName: "inspectorTipArea"
            Layout.fillWidth: true
            Layout.preferredHeight: pane.tipSpace
            clip: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: QivletSystemColors.separator
        }
        QivletStudioInspectorWriteBar {
            Layout.fillWidth: true
            studio: pane.studio
            isEmbedded: pane.isEmbedded
            bindWriteTipShowing: pane.bindWriteTipShowing
        }
    }

    QivletStudioAlert {
        id: writeResult
        objectName: "writeResultAlert"
        title: "写入结果"
        message: pane.studio ? pane.studio.writeResultAlertMessage : ""
        buttons: [{ text: "继续编辑", role: "cancel" }, { text: "完成编辑", role: "default" }]
        onButtonClicked: index => {
            if (index === 1)
                pane.studio.completeEditingFromWriteResult()
            else
                pane.studio.showsWriteResultAlert = false
        }
    }
    Connections {
        target: pane.studio
        function onShowsWriteResultAlertChanged() {
            if (pane.studio.showsWriteResultAlert)
                writeResult.open()
            else
                writeResult.close()
        }
    }
}
