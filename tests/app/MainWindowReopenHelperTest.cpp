/*
 * Loads the real main window from its QML module and checks that showing it, rather than loading
 * it, stores the current open action in the app delegate's handler. The handler and the open
 * action are both process-wide, so the test empties the handler before the load and resets the two
 * at the end.
 */
#include "app/AppDelegate.h"
#include "app/MainWindowReopenHelper.h"
#include "support/QmlLoadCheck.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

TEST(MainWindowReopenHelper, EachShowingOfTheMainWindowStoresTheLatestOpenAction)
{
    AppDelegate::openMainWindowHandler() = nullptr;
    QStringList opened;
    MainWindowReopenHelper::openWindow() = [&opened] { opened << "first"; };

    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    engine.load(QmlLoadCheck::moduleFile("QivletConfig", "Main.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    // Never shown: nothing stored.
    EXPECT_FALSE(AppDelegate::openMainWindowHandler());

    window->show();
    ASSERT_TRUE(AppDelegate::openMainWindowHandler());
    AppDelegate::openMainWindowHandler()();
    EXPECT_EQ(opened, QStringList{"first"});

    // Closing keeps the action; showing again replaces it with the current one.
    MainWindowReopenHelper::openWindow() = [&opened] { opened << "second"; };
    window->hide();
    ASSERT_TRUE(AppDelegate::openMainWindowHandler());
    window->show();
    AppDelegate::openMainWindowHandler()();
    EXPECT_EQ(opened, (QStringList{"first", "second"}));

    window->hide();
    // Both actions capture the local `opened` by reference, so neither may stay behind once the
    // test returns.
    AppDelegate::openMainWindowHandler() = nullptr;
    MainWindowReopenHelper::openWindow() = nullptr;
}
