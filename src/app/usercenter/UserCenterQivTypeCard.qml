import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The cloud clean-up card: the switch "启用云端整理", then signed out the hint to
// sign in above, signed in the clean-up client's status line, what went wrong with
// the last clean-up and the quota line (those not empty). Turning the switch on signed out is refused by the page, and the switch
// shows the client's state again.
ColumnLayout {
    id: card

    property QtObject page: null

    readonly property bool signedIn: page ? page.isLoggedIn : false
    readonly property var lines: page ? page.cleanupLines : []

    Layout.fillWidth: true
    spacing: 0

    QivletSettingsToggleRow {
        id: toggle
        objectName: "cleanupToggleRow"
        title: "启用云端整理"
        subtitle: card.page ? card.page.cleanupSubtitle : ""
        isOn: card.page ? card.page.cleanupEnabled : false
        onToggled: value => {
            if (card.page)
                card.page.setCleanupEnabled(value)
            // The row wrote isOn itself: back to the client's state, so a refusal springs back.
            toggle.isOn = Qt.binding(() => card.page ? card.page.cleanupEnabled : false)
        }
    }

    QivletSettingsCardDivider {
        visible: !card.signedIn || card.lines.length > 0
    }

    Text {
        objectName: "cleanupSignInHint"
        visible: !card.signedIn
        Layout.fillWidth: true
        leftPadding: 18
        rightPadding: 18
        topPadding: 10
        bottomPadding: 10
        text: qsTr("去上方登录后即可开启")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletSettingsTheme.rowSubtitleFont
        color: QivletSettingsTheme.accentBlue
    }

    ColumnLayout {
        visible: card.signedIn && card.lines.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 4
        Repeater {
            model: card.lines
            delegate: Text {
                required property var modelData
                objectName: "cleanupLine_" + modelData.kind
                Layout.fillWidth: true
                text: modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: modelData.kind === "quota" ? QivletUI.systemFont(11) : QivletSettingsTheme.rowSubtitleFont
                color: modelData.kind === "failure" ? QivletSettingsTheme.dangerText : QivletSettingsTheme.tertiaryText
            }
        }
    }
}
