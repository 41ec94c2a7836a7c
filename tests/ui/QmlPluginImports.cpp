// The static QML plug-ins the views of this test program load, imported once for it.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
