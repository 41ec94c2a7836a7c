#include "app/InAppNotice.h"
#include "app/voice/QivletVoiceDictionaryPaneModel.h"
#include "foundation/ManualScheduler.h"
#include "foundation/StoredFileProblems.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarState.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "support/QmlLoadCheck.h"
#include "support/TempHome.h"
#include "voice/VoiceInputStore.h"

#include <QDir>
#include <QLocale>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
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
    // The onboarding done, so that the workspace holding the sheet is built.
    const QString completed = QString::fromLatin1(UnifiedOnboardingStorage::completedKey);
    defaults.setBool(completed, true);
    const auto forget = qScopeGuard([&] { defaults.remove(completed); });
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

// A lever notice the desktop could not show: over the window's content (its card is made when
// the first one shows) and in the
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
    QObject* window = engine.rootObjects().first();
    EXPECT_EQ(window->findChild<QQuickItem*>("inAppNotice"), nullptr) << "made before a notice shows";

    notice.show(QStringLiteral("拨杆 → 手动批准"), QStringLiteral("body"));
    auto* card = window->findChild<QQuickItem*>("inAppNotice");
    ASSERT_NE(card, nullptr);
    const auto shown = [&] { return card->isVisible() && card->parentItem()->opacity() > 0; };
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

// A stored file we cannot use is told in the window's notice strip, once, in so many
// words: a damaged settings file with where it is kept, a settings path that cannot be
// used with that changes are not kept, a damaged voice store as its page opens. Each
// stays until its close button is pressed.
TEST(MainWindow, AStoredFileWeCannotUseIsToldOnceInTheWindowUntilItIsClosed)
{
    TempHome home;
    ManualScheduler scheduler;
    InAppNotice notice(scheduler);
    home.write(".config/lab.morvu/damaged.json", R"({"cut": {"type": "bo)");
    std::unique_ptr<UserDefaults> damaged(UserDefaults::atPath(home.file(".config/lab.morvu/damaged.json")));
    // What was told before the window's notice followed is shown as well.
    const qsizetype before = StoredFileProblems::shared().told().size() - 1;
    notice.followStoredFileProblems(StoredFileProblems::shared());

    const QString folder = home.file(".config/lab.morvu/folder.json");
    ASSERT_TRUE(QDir().mkpath(folder));
    std::unique_ptr<UserDefaults> unusable(UserDefaults::atPath(folder));
    for (int i = 0; i < 7; ++i)
        unusable->setInteger("tries", i);

    const QString voicePath = home.file("voice.json");
    home.write("voice.json", R"({"retention":)");
    VoiceInputStore voice(VoiceInputStore::Options{voicePath, nullptr, {}});
    EXPECT_EQ(notice.standing().size(), before + 2) << "the voice store tells nothing before its page opens";
    QivletVoiceDictionaryPaneModel page(voice);
    QivletVoiceDictionaryPaneModel pageAgain(voice);

    const QStringList aside = QDir(home.file(".config/lab.morvu")).entryList({"damaged.json.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    const QVariantList standing = notice.standing().mid(before);
    ASSERT_EQ(standing.size(), 3);
    const auto text = [&](int i, const char* key) { return standing[i].toMap().value(QLatin1String(key)).toString(); };
    EXPECT_EQ(text(0, "title"), QStringLiteral("设置已恢复为默认"));
    // Paths under the home as the user knows them.
    EXPECT_EQ(text(0, "body"), QStringLiteral("设置文件已损坏，已另存为 ~/.config/lab.morvu/") + aside.first()
                                   + QStringLiteral(" 并使用默认设置。"));
    EXPECT_EQ(text(1, "title"), QStringLiteral("设置文件无法读取"));
    EXPECT_TRUE(text(1, "body").startsWith(QStringLiteral("无法读取设置文件 ~/.config/lab.morvu/folder.json（"))) << text(1, "body").toStdString();
    EXPECT_TRUE(text(1, "body").endsWith(QStringLiteral("），现使用默认设置。修复之前，更改不会被保存。"))) << text(1, "body").toStdString();
    EXPECT_EQ(text(2, "title"), QStringLiteral("语音输入记录暂为空"));
    EXPECT_EQ(text(2, "body"), QStringLiteral("语音输入记录文件 ~/voice.json 已损坏，现使用空的词典和历史；下次更改时，它会先被另存为同一文件夹中的 .damaged 副本，不会丢失。"));

    // In the window, over its content, until closed.
    QQmlApplicationEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    engine.setInitialProperties({{QStringLiteral("notice"), QVariant::fromValue<QObject*>(&notice)}});
    engine.load(QmlLoadCheck::moduleFile("QivletConfig", "Main.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto cards = [&] {
        QList<QQuickItem*> shown;
        QList<QQuickItem*> items{window->contentItem()};
        for (int i = 0; i < items.size(); ++i) {
            if (items[i]->objectName() == QLatin1String("standingNotice") && items[i]->isVisible())
                shown << items[i];
            items += items[i]->childItems();
        }
        return shown;
    };
    ASSERT_EQ(cards().size(), notice.standing().size());
    QQuickItem* last = cards().last();
    EXPECT_EQ(last->findChild<QQuickItem*>("inAppNoticeTitle")->property("text").toString(), QStringLiteral("语音输入记录暂为空"));
    auto* close = last->findChild<QQuickItem*>("standingNoticeClose");
    ASSERT_NE(close, nullptr);
    const QPointF at = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &release);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cards().size() == notice.standing().size(); }));
    EXPECT_EQ(notice.standing().size(), before + 2);
}
