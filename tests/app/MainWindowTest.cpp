#include "support/QmlLoadCheck.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)

TEST(MainWindow, LoadsCleanlyWithItsTitleAndMinimumSize)
{
    const QUrl url = QmlLoadCheck::moduleFile("QivletConfig", "qml/Main.qml");
    EXPECT_TRUE(QmlLoadCheck::warnings(url).isEmpty());

    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    engine.load(url);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Qivlet Studio");
    EXPECT_GE(window->minimumWidth(), 1180);
    EXPECT_GE(window->minimumHeight(), 680);
}
