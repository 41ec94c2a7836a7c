#include "app/QivletConfigApp.h"
#include "foundation/Paths.h"
#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)
Q_IMPORT_QML_PLUGIN(QivletVoicePlugin)
Q_IMPORT_QML_PLUGIN(NimboBarPlugin)
Q_IMPORT_QML_PLUGIN(CorvaneKitPlugin)

int main(int argc, char* argv[])
{
    // The island, floating panels and the voice key need X11; run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QivletConfig"));
    QApplication::setOrganizationDomain(QStringLiteral("lab.morvu"));
    // Closing the last window leaves the program running with its status item.
    QApplication::setQuitOnLastWindowClosed(false);
    UserDefaults::setStandardDomain(QString::fromLatin1(Paths::kApplicationDomain));

    QivletConfigApp app;
    app.start();
    return application.exec();
}
