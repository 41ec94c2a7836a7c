import QtQuick
import QtQuick.Controls
import QivletConfig
import QivletConfigUI

// A bordered button with the title as given: it asks first, then quits the
// application and opens it again. "取消" and Escape only close the question.
QivletSecondaryButton {
    id: button

    // Shown as given.
    property string title
    readonly property bool showConfirm: confirm.opened

    objectName: "restartToApplyPermissionsButton"
    text: title
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: restart.toolTip
    onClicked: confirm.open()

    RestartToApplyPermissionsButtonModel {
        id: restart
    }

    QivletStudioAlert {
        id: confirm
        objectName: "restartConfirmAlert"
        title: restart.alertTitle
        message: restart.alertMessage
        buttons: [{ text: restart.cancelTitle, role: "cancel" }, { text: restart.confirmTitle, role: "default" }]
        onButtonClicked: index => {
            if (index === 1)
                restart.relaunch()
        }
    }
}
