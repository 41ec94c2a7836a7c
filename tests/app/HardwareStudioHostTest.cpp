#include "CountingStudio.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)

TEST(HardwareStudioHost, EveryShowingOfTheHardwareTabShowsTheStudio)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QivletConfig\nQivletSettingsRootView { width: 1180; height: 680 }\n",
                      QUrl(QStringLiteral("qrc:/studio-host.qml")));
    CountingStudio studio;
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{"studio", QVariant::fromValue<QObject*>(&studio)}}));
    ASSERT_TRUE(root) << qPrintable(component.errorString());
    EXPECT_EQ(studio.shown, 1);  // the hardware tab is the first one shown

    QObject* model = root->property("model").value<QObject*>();
    QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("agent")));
    EXPECT_EQ(studio.shown, 1);
    QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("hardware")));
    EXPECT_EQ(studio.shown, 2);
}
