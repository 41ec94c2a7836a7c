import QtQuick
import QtQuick.Controls
import QivletConfig
import QivletConfigUI

// The my-device page. Its host picks the layout: "systemForm" (the studio's device
// sheet) or "settingsCards" (the device management pane, in a scroll view on the
// settings background). Both get the install-first alert, the agent's alert and the
// agent log sheet. Each page makes its own model, so a new page starts afresh.
Item {
    id: view

    property string chrome: "settingsCards"
    // The keyboard link (QivletBLEManager).
    property QtObject bleManager: null
    property AgentLinkControl agentLink: null
    readonly property DeviceInfoViewModel model: pageModel
    // In the form layout, the height of all its sections, so that a host can scroll it.
    implicitHeight: chrome === "systemForm" && layoutLoader.item ? layoutLoader.item.contentHeight : 0

    DeviceInfoViewModel {
        id: pageModel
        chrome: view.chrome
        bleManager: view.bleManager
        agentLink: view.agentLink
    }

    Loader {
        id: layoutLoader
        objectName: "layoutLoader"
        anchors.fill: parent
        sourceComponent: view.chrome === "systemForm" ? formLayout : cardLayout
    }
    Component {
        id: formLayout
        DeviceInfoFormBody {
            objectName: "formBody"
            model: pageModel
        }
    }
    Component {
        id: cardLayout
        ScrollView {
            id: scroll
            objectName: "cardsScroll"
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded
            background: Rectangle { color: QivletSettingsTheme.contentBackground }
            DeviceInfoCardsBody {
                objectName: "cardsBody"
                width: scroll.availableWidth
                model: pageModel
            }
        }
    }

    QivletStudioAlert {
        id: agentRequiredAlert
        objectName: "agentRequiredAlert"
        title: pageModel.agentRequiredTitle
        message: pageModel.agentRequiredMessage
        messageFormat: Text.StyledText
        onButtonClicked: pageModel.showAgentRequiredForAgentBLE = false
    }
    QivletStudioAlert {
        id: agentAlert
        objectName: "agentUserAlert"
        title: "Agent"
        message: pageModel.agentUserAlertText
        details: pageModel.agentUserAlertDetails
        onButtonClicked: pageModel.dismissAgentUserAlert()
    }
    // "卸载" asks first, saying what else goes with it.
    QivletStudioAlert {
        id: uninstallConfirmation
        objectName: "uninstallConfirmation"
        title: pageModel.uninstallConfirmationTitle
        message: pageModel.uninstallConfirmationMessage
        buttons: [{ text: "取消", role: "cancel" }, { text: "卸载", role: "destructive" }]
        onButtonClicked: index => pageModel.answerUninstall(index === 1)
    }
    Popup {
        id: logSheet
        objectName: "agentLogSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 20
        width: 540 + leftPadding + rightPadding
        height: 380 + topPadding + bottomPadding
        closePolicy: Popup.CloseOnEscape
        onClosed: pageModel.showAgentLog = false

        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.25) }
        background: Rectangle {
            radius: 12
            color: QivletSettingsTheme.contentBackground
            border.width: 1
            border.color: QivletSettingsTheme.divider
        }
        contentItem: DeviceInfoAgentLogSheet {
            objectName: "agentLogSheetContent"
            model: pageModel
        }
    }

    // The alerts and the sheet follow the page's flags, also when a flag was set
    // before the page appeared (an agent alert raised while no page was shown).
    function syncPresentation() {
        if (!view.Window.window)
            return
        if (pageModel.showAgentRequiredForAgentBLE) agentRequiredAlert.open(); else agentRequiredAlert.close()
        if (pageModel.hasAgentUserAlert) { if (!agentAlert.visible) agentAlert.open() } else agentAlert.close()
        if (pageModel.confirmingUninstall) uninstallConfirmation.open(); else uninstallConfirmation.close()
        if (pageModel.showAgentLog) logSheet.open(); else logSheet.close()
    }
    Connections {
        target: pageModel
        function onChanged() { view.syncPresentation() }
    }
    Window.onWindowChanged: Qt.callLater(syncPresentation)
    Component.onCompleted: syncPresentation()
}
