#include "app/InAppNotice.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarState.h"
#include "support/QmlLoadCheck.h"
#include "support/TempHome.h"

#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

TEST(MainWindow, LoadsCleanlyWithItsTitleAndMinimumSize)
{
    const QUrl url = QmlLoadCheck::moduleFile("QivletConfig", "Main.qml");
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
    engine.load(QmlLoadCheck::moduleFile("QivletConfig", "Main.qml"));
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

// A lever notice the desktop could not show: over the window's content and in the
// island for a few seconds, a newer one in its place; it takes no pointer input.
TEST(MainWindow, ANoticeTheDesktopCouldNotShowShowsInTheWindowAndTheIslandForAWhile)
{
    using namespace std::chrono_literals;
    TempHome home;
    ManualScheduler scheduler;
    NimboBarState island;
    InAppNotice notice(scheduler);
    notice.setIsland(&island);
    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    engine.setInitialProperties({{QStringLiteral("notice"), QVariant::fromValue<QObject*>(&notice)}});
    engine.load(QmlLoadCheck::moduleFile("QivletConfig", "Main.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* card = engine.rootObjects().first()->findChild<QQuickItem*>("inAppNotice");
    ASSERT_NE(card, nullptr);
    const auto shown = [&] { return card->isVisible() && card->parentItem()->opacity() > 0; };
    EXPECT_FALSE(card->isVisible());

    notice.show(QStringLiteral("拨杆 → 手动批准"), QStringLiteral("body"));
    EXPECT_TRUE(QTest::qWaitFor(shown));
    EXPECT_EQ(island.notice(), QStringLiteral("拨杆 → 手动批准"));
    // Nothing in it takes a click meant for what lies under it.
    QList<QQuickItem*> items{card->parentItem()};
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->acceptedMouseButtons(), Qt::NoButton) << items[i]->metaObject()->className();
        items += items[i]->childItems();
    }

    scheduler.advance(5s);
    notice.show(QStringLiteral("拨杆 → 自动批准"), QStringLiteral("body"));
    scheduler.advance(5s);  // the newer notice's own time
    EXPECT_TRUE(notice.isShown());
    EXPECT_EQ(island.notice(), QStringLiteral("拨杆 → 自动批准"));
    scheduler.advance(InAppNotice::shownFor - 5s);
    EXPECT_FALSE(notice.isShown());
    EXPECT_EQ(island.notice(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->isVisible(); }));
}
