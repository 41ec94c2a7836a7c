import QtQuick
import QtQuick.Controls
import QivletConfigUI

// The bare one-line field inside a UserCenterFieldChrome: no box of its own, the
// chrome's font and text colour, the placeholder in the tertiary text colour.
TextField {
    padding: 0
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    background: null
    selectByMouse: true
    font: QivletSettingsTheme.rowTitleFont
    color: QivletSettingsTheme.primaryText
    placeholderTextColor: QivletSettingsTheme.tertiaryText
    selectionColor: QivletSettingsTheme.accentBlue
    selectedTextColor: QivletSystemColors.white
}
