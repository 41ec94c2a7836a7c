#include "foundation/UserDefaults.h"
#include "support/QmlLoadCheck.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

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

// The window and its user-centre sheet format in the locale of the stored language
// and region, and follow a change of either at once.
TEST(MainWindow, TheWindowAndTheSheetFollowTheStoredLanguageAndRegion)
{
    UserDefaults& defaults = UserDefaults::standard();
    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    engine.load(QmlLoadCheck::moduleFile("QivletConfig", "qml/Main.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    QObject* window = engine.rootObjects().first();
    QObject* sheet = window->findChild<QObject*>("userCenterSheet");
    ASSERT_NE(sheet, nullptr);

    struct Case {
        const char* language;
        const char* region;
        QLocale locale;
    };
    const Case cases[] = {
        {"english", "chinaMainland", QLocale(QStringLiteral("en_CN"))},
        {"zhHans", "unitedStates", QLocale(QStringLiteral("zh_Hans_US"))},
        {"english", "system", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"zh-Hans", "CN", QLocale(QLocale::system().name())},
    };
    for (const Case& c : cases) {
        defaults.setString(QStringLiteral("qivlet.general.appLanguage"), QLatin1String(c.language));
        defaults.setString(QStringLiteral("qivlet.general.appRegion"), QLatin1String(c.region));
        EXPECT_EQ(window->property("locale").value<QLocale>(), c.locale) << c.language << " " << c.region;
        EXPECT_EQ(sheet->property("locale").value<QLocale>(), c.locale) << c.language << " " << c.region;
    }
    defaults.remove(QStringLiteral("qivlet.general.appLanguage"));
    defaults.remove(QStringLiteral("qivlet.general.appRegion"));
}
