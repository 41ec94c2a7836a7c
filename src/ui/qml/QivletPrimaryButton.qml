import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// The primary action: a white label on an accent capsule, dimmed to 82 % while pressed;
// disabled, the design system's disabled look (no accent left).
T.Button {
    id: control

    // Optional system symbol before the text.
    property string symbol

    font: QivletUI.withWeight(QivletUI.font.subhead, Font.DemiBold)
    leftPadding: 15
    rightPadding: 15
    topPadding: 9
    bottomPadding: 9
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    // Nothing of its own for hover; the keyboard's focus shows as a ring.

    contentItem: QivletButtonLabel {
        text: control.text
        symbol: control.symbol
        font: control.font
        color: control.enabled ? QivletSystemColors.white : QivletUI.colorToken.disabledLabel
    }

    background: Rectangle {
        radius: height / 2
        color: control.enabled ? QivletUI.withOpacity(QivletUI.colorToken.primary, control.down ? 0.82 : 1)
                               : QivletUI.colorToken.disabledFill
    }

    QivletFocusRing { controlRadius: control.height / 2 }
}
