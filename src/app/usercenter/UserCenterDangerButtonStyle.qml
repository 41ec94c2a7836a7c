import QtQuick
import QivletConfigUI

// The account page's red button (signing out): danger text, bordered in the danger
// colour at 35 %.
UserCenterOutlinedButton {
    labelColor: QivletSettingsTheme.dangerText
    borderColor: QivletUI.withOpacity(QivletSettingsTheme.dangerText, 0.35)
}
