import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// The sign-in card: phone and password, "记住密码", "登录" and "注册", and the
// account's status line. Everything it shows and does is its page's
// (QivletUserCenterContentModel): the fields are the account's form, the focus is
// the page's focusedLoginField, which a field takes when named and reports back.
Item {
    id: card

    property QtObject page: null

    readonly property bool busy: page ? page.isBusy : false

    Layout.fillWidth: true
    implicitWidth: body.implicitWidth + 36
    implicitHeight: body.implicitHeight + 28

    // Gives the field the page names the keyboard focus.
    function takeFocus() {
        if (!page)
            return
        if (page.focusedLoginField === "phone")
            phoneField.forceActiveFocus()
        else if (page.focusedLoginField === "password")
            passwordField.forceActiveFocus()
    }
    // A field that gains the focus names itself; one that loses it while named, none.
    function reportFocus(name, focused) {
        if (!page)
            return
        if (focused)
            page.focusedLoginField = name
        else if (page.focusedLoginField === name)
            page.focusedLoginField = ""
    }

    Component.onCompleted: Qt.callLater(card.takeFocus)

    Connections {
        target: card.page
        function onFocusedLoginFieldChanged() { card.takeFocus() }
    }

    ColumnLayout {
        id: body
        x: 18
        y: 14
        width: card.width - 36
        spacing: 14

        UserCenterLabeledField {
            label: "手机号"
            UserCenterPlainTextField {
                id: phoneField
                objectName: "loginPhoneField"
                width: parent.width
                text: card.page ? card.page.phone : ""
                placeholderText: "11 位手机号"
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: if (card.page) card.page.phone = text
                onAccepted: if (card.page) card.page.submitPhone()
                onActiveFocusChanged: card.reportFocus("phone", activeFocus)
            }
        }

        UserCenterLabeledField {
            label: "密码"
            UserCenterPlainTextField {
                id: passwordField
                objectName: "loginPasswordField"
                width: parent.width
                text: card.page ? card.page.password : ""
                placeholderText: "输入密码"
                echoMode: TextInput.Password
                // No input method may learn or pass on what is typed here.
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
                onTextEdited: if (card.page) card.page.password = text
                onAccepted: if (card.page) card.page.submitPassword()
                onActiveFocusChanged: card.reportFocus("password", activeFocus)
            }
        }

        T.Switch {
            id: remember
            objectName: "rememberPasswordSwitch"
            text: "记住密码"
            checked: card.page ? card.page.rememberPassword : false
            spacing: 8
            padding: 0
            implicitWidth: implicitContentWidth
            implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight)
            onToggled: {
                if (card.page)
                    card.page.rememberPassword = checked
                checked = Qt.binding(() => card.page ? card.page.rememberPassword : false)
            }
            indicator: Rectangle {
                implicitWidth: 38
                implicitHeight: 22
                y: (remember.height - height) / 2
                radius: height / 2
                color: remember.checked ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.controlFill
                Rectangle {
                    width: 18
                    height: 18
                    radius: 9
                    y: 2
                    x: remember.checked ? parent.width - width - 2 : 2
                    color: QivletSystemColors.white
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.12)
                }
            }
            contentItem: Text {
                objectName: "rememberPasswordLabel"
                leftPadding: remember.indicator.width + remember.spacing
                text: remember.text
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            UserCenterPrimaryButton {
                objectName: "loginButton"
                title: "登录"
                isBusy: card.busy
                onClicked: if (card.page) card.page.login()
            }
            UserCenterSecondaryButtonStyle {
                objectName: "registerButton"
                Layout.preferredHeight: 36
                text: "注册"
                enabled: !card.busy
                onClicked: if (card.page) card.page.registerAccount()
            }
        }

        Text {
            objectName: "loginStatusLine"
            visible: text.length > 0
            Layout.fillWidth: true
            text: card.page ? card.page.statusMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.tertiaryText
        }
    }
}
