import QtQuick
import QivletConfigUI

// The frame of a settings pane: the detail scaffold with the pane's title, brand
// name, optional settings and back actions and content, and nothing of its own.
QivletSettingsDetailScaffold {
}
