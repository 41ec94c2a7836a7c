#pragma once

// The QML modules QivletConfig loads, linked in statically: included once by each
// program that runs the application (its entry, the road).
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)
Q_IMPORT_QML_PLUGIN(QivletVoicePlugin)
Q_IMPORT_QML_PLUGIN(NimboBarPlugin)
Q_IMPORT_QML_PLUGIN(CorvaneKitPlugin)
