/*
 * Checks the models behind the user centre without any QML: the account page's content model, then
 * the sidebar's section models. CenterPage joins a content model to the fixture's account,
 * clean-up client and scheduler, and writes their signals into one list, so tests can check the
 * order of steps as well as the final state. Delays pass when a test advances the scheduler, and
 * server answers come when a test releases them. That lets a test look at the state between two
 * steps.
 */
#include "AccountPageFixture.h"

#include "app/settings/QivletSettingsRootViewModel.h"
#include "app/usercenter/QivletUserCenterContentModel.h"
#include "app/usercenter/QivletUserCenterPaneModel.h"
#include "foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {

// The account page over the fixture, logging its showing steps as they happen.
struct CenterPage {
    // Borrowed, so the fixture must be declared before the page and outlive it.
    AccountPageFixture& f;
    QStringList steps;
    // The model's callbacks, kept unanswered so a test chooses when a count arrives, even after
    // the model that asked is gone. The front one belongs to the earliest request.
    std::vector<std::function<void(int)>> counts;
    std::unique_ptr<QivletUserCenterContentModel> model;

    explicit CenterPage(AccountPageFixture& fixture) : f(fixture) { create(); }
    // Puts a fresh model in place of the current one, while the steps and callbacks gathered so
    // far stay. The connections use the model as their context, so those of the old model end with
    // it. The lambdas capture this, so a page must stay where it was built.
    void create()
    {
        model = std::make_unique<QivletUserCenterContentModel>(f.account.get(), *f.optimizer, f.scheduler);
        model->setPluginCounter([this](std::function<void(int)> done) {
            steps << "count plug-ins";
            counts.push_back(std::move(done));
        });
        QObject::connect(f.optimizer.get(), &QivTypeTextOptimizer::isEnabledChanged, model.get(),
                         [this] { steps << (f.optimizer->isEnabled() ? "clean-up on" : "clean-up off"); });
        QObject::connect(f.account.get(), &CloudAccountManager::statusMessageChanged, model.get(),
                         [this] { steps << "account " + f.account->statusMessage(); });
        QObject::connect(model.get(), &QivletUserCenterContentModel::focusedLoginFieldChanged, model.get(),
                         [this] { steps << "focus " + model->focusedLoginField(); });
    }
    QStringList cardIds() const
    {
        QStringList ids;
        for (const QVariant& card : model->cards()) {
            const QVariantMap entry = card.toMap();
            // A card without a title gives its bare id, as in "hero"; one with a title gives
            // "login:登录".
            ids << entry.value("card").toString() + (entry.contains("title") ? ":" + entry.value("title").toString() : "");
        }
        return ids;
    }
};

}  // namespace

TEST(AccountPage, ShowingSignedOutCountsPluginsReloadsTheSwitchThenFocusesThePhoneAfterATenth)
{
    AccountPageFixture f;
    CenterPage page(f);
    // Switched on in the file since the clean-up client last read it, as a text.
    f.writeConfig({{"typeless_enabled", "YES"}});
    // Writing the file does not reach the client by itself: the switch stays off until appear()
    // has it read again.
    ASSERT_FALSE(f.optimizer->isEnabled());

    page.model->appear();
    EXPECT_TRUE(f.optimizer->isEnabled());
    // Both steps are there before the scheduler has moved, so they run inside appear() itself, the
    // count request first.
    EXPECT_EQ(page.steps, (QStringList{"count plug-ins", "clean-up on"}));
    // The focus is due at 100 ms: at 99 it is still empty, and one more millisecond brings it.
    f.scheduler.advance(99ms);
    EXPECT_EQ(page.model->focusedLoginField(), "");
    f.scheduler.advance(1ms);
    EXPECT_EQ(page.model->focusedLoginField(), "phone");
    EXPECT_EQ(page.steps.last(), "focus phone");
    EXPECT_EQ(f.server.requests().size(), 0) << "nothing is asked of the service while signed out";

    // The count comes through the callback, so the model takes the number whenever the answer
    // arrives.
    page.counts.front()(4);
    EXPECT_EQ(page.model->installedPluginCount(), 4);
}

// The phone field's focus comes late: a press or key of the user's before it keeps
// where the user is (a control being pressed would lose its click with the focus).
TEST(AccountPage, TheShowingsFocusGivesWayToAPressOrAKeyOfTheUsersBeforeIt)
{
    AccountPageFixture f;
    CenterPage page(f);
    QObject window;
    // The target is a plain object unrelated to the model, so the model has to notice input across
    // the application and not just input sent to itself. sendEvent does not take ownership, so
    // passing a temporary is fine.
    const auto send = [&](QEvent&& event) { QCoreApplication::sendEvent(&window, &event); };
    const QPointF at(10, 10);

    // The release of the click that showed the page, and the pointer's moves, press nothing.
    page.model->appear();
    send(QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {}));
    send(QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, {}));
    f.scheduler.advance(100ms);
    EXPECT_EQ(page.model->focusedLoginField(), "phone");

    const std::function<void()> presses[] = {
        [&] { send(QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {})); },
        [&] { send(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))); },
    };
    for (const auto& press : presses) {
        // A fresh model starts with no focused field, whereas the last one ended on "phone" and
        // would hide the result.
        page.create();
        page.model->appear();
        f.scheduler.advance(50ms);
        press();
        // 50 ms before the press and 50 after make up the full 100, so the focus would have come
        // by now.
        f.scheduler.advance(50ms);
        EXPECT_EQ(page.model->focusedLoginField(), "");
        // Each showing watches afresh.
        page.model->appear();
        f.scheduler.advance(100ms);
        EXPECT_EQ(page.model->focusedLoginField(), "phone");
    }
}

TEST(AccountPage, ShowingSignedInRefreshesTheProfileWithAnAlertOnFailureAndNeverMovesTheFocus)
{
    AccountPageFixture f(true);
    CenterPage page(f);
    ASSERT_TRUE(f.account->isLoggedIn());
    f.writeConfig({{"typeless_enabled", "On"}});

    page.model->appear();
    // The profile refresh starts last, after the count request and the reread of the switch.
    EXPECT_EQ(page.steps, (QStringList{"count plug-ins", "clean-up on", "account 正在刷新用户信息…"}));
    ASSERT_TRUE(f.requested(AccountPageFixture::kMe, 1));
    EXPECT_EQ(page.model->heroStatus(), "busy");

    // The service's own error text becomes the alert, while the status line gets the general
    // failure message.
    f.server.releaseSilent(Answer::json(500, R"({"error":"维护中"})"));
    ASSERT_TRUE(f.settled());
    // Ten times the focus delay, so a focus step that was merely late would show up here.
    f.scheduler.advance(1s);
    EXPECT_EQ(page.model->focusedLoginField(), "");
    EXPECT_TRUE(page.model->showsAlert());
    EXPECT_EQ(page.model->alertText(), "维护中");
    EXPECT_EQ(f.account->statusMessage(), "刷新失败。");
    page.model->dismissAlert();
    // Dismissing clears the alert on the account itself, which is where the page takes it from.
    EXPECT_FALSE(f.account->alertMessage().has_value());
    EXPECT_FALSE(page.model->showsAlert());
}

TEST(AccountPage, AShowingBeforeTheSecretsAreReadWaitsForThemToKnowWhetherItIsSignedIn)
{
    AccountPageFixture f(true);
    // A second account whose secrets are still being read.
    FakeSecretBackend slow;
    slow.items.insert(SecretKeys::cloudAccessToken(), QStringLiteral("t-2"));
    // Held before the store starts, so the read stays pending and the account cannot yet tell
    // whether it has a login.
    slow.hold();
    SecretStore secrets(&slow, SecretKeys::preloaded(), f.scheduler);
    CloudAccountManager account(secrets, *f.defaults, f.scheduler);
    secrets.start();
    QivletUserCenterContentModel model(&account, *f.optimizer, f.scheduler);

    model.appear();
    // Twice the focus delay: the step's time has passed while the sign-in was unknown, and it must
    // not count that as signed out.
    f.scheduler.advance(200ms);
    EXPECT_EQ(model.focusedLoginField(), "") << "not known to be signed out yet";
    slow.releaseAll();
    ASSERT_TRUE(account.isLoggedIn());
    EXPECT_TRUE(account.isBusy()) << "the stored login's profile is refreshed";
    // Now the answer is known to be signed in, so the waiting showing must drop its focus step
    // instead of catching up on it.
    f.scheduler.advance(200ms);
    EXPECT_EQ(model.focusedLoginField(), "");
}

TEST(AccountPage, ViewStateBelongsToOneShowingAndOutlivesNothing)
{
    AccountPageFixture f;
    CenterPage page(f);
    page.model->appear();
    page.model->setShowMembership(true);
    page.model->setShowsGiftPanel(true);
    page.model->setHoveredPlan("quarterly");
    // An unknown name is ignored and the earlier value stays, rather than being cleared.
    page.model->setHoveredPlan("weekly");  // no such plan
    EXPECT_EQ(page.model->hoveredPlan(), "quarterly");
    page.model->setFocusedLoginField("password");
    page.model->setFocusedLoginField("coupon");  // no such field
    EXPECT_EQ(page.model->focusedLoginField(), "password");

    // Leaving the page before its focus step and its count have come.
    page.model.reset();
    // Runs the scheduler past the focus step of a model that no longer exists; the step must have
    // no effect.
    f.scheduler.advance(1s);
    // This callback belongs to the destroyed model. Calling it must neither touch that model nor
    // carry the 7 over to the next one, whose count is checked to be 0.
    page.counts.front()(7);

    page.create();
    const QivletUserCenterContentModel& again = *page.model;
    EXPECT_FALSE(again.showMembership());
    EXPECT_FALSE(again.showsGiftPanel());
    EXPECT_FALSE(again.showsUpgradePanel());
    EXPECT_EQ(again.hoveredPlan(), "");
    EXPECT_EQ(again.focusedLoginField(), "");
    EXPECT_EQ(again.installedPluginCount(), 0);
}

TEST(AccountPage, EachLayoutShowsItsCardsInOrderAndSwitchesThemWithTheSignIn)
{
    // Each row sets a layout, the hero flag and the sign-in, and lists the expected cards from top
    // to bottom.
    const struct {
        const char* layout;
        bool hero;
        bool signedIn;
        QStringList cards;
    } cases[] = {
        {"stackedCards", true, false, {"hero", "login:登录", "qivType:QivType"}},
        {"stackedCards", false, false, {"login:登录", "qivType:QivType"}},
        {"stackedCards", true, true, {"hero", "profile:账户", "qivType:QivType", "billing:订阅与充值", "coupon:免费券"}},
        {"referenceRows", false, false,
         {"communityIdentity", "communityStats:社区摘要", "communityLinks:社区入口", "login:登录", "qivType:QivType"}},
        // The reference layout never shows the hero, whatever the flag says.
        {"referenceRows", true, true,
         {"communityIdentity", "communityStats:社区摘要", "communityLinks:社区入口", "membership:会员与额度", "signOut:退出"}},
    };
    for (const auto& c : cases) {
        // A new fixture for each row, because the sign-in is chosen when it is constructed.
        AccountPageFixture f(c.signedIn);
        CenterPage page(f);
        page.model->setShowsHero(c.hero);
        page.model->setLayoutStyle(c.layout);
        EXPECT_EQ(page.cardIds(), c.cards) << c.layout << " hero " << c.hero << " signed in " << c.signedIn;
    }

    AccountPageFixture f;
    CenterPage page(f);
    page.model->setLayoutStyle("referenceRows");
    page.model->setLayoutStyle("grid");  // no such layout
    EXPECT_EQ(page.model->layoutStyle(), "referenceRows");
    // Attached after the layout calls, so it counts the signals of the sign-in alone.
    QSignalSpy cards(page.model.get(), &QivletUserCenterContentModel::cardsChanged);
    // A profile with just a phone number is enough to turn the account signed in.
    f.account->applyProfile(QJsonObject{{"phone", "13800138000"}});
    ASSERT_TRUE(f.account->isLoggedIn());
    // One sign-in must announce the new cards once, so that views do not rebuild them repeatedly.
    EXPECT_EQ(cards.count(), 1);
    EXPECT_EQ(page.cardIds().last(), "signOut:退出");
    // Index 3 is the membership card, after the three community cards at 0 to 2.
    EXPECT_EQ(page.model->cards().at(3).toMap().value("subtitle"), "订阅、礼品卡与云端整理");
}

TEST(AccountPage, TheHeroShowsTheSpinnerWhileBusyEvenSignedInTheBadgeWhenSignedInElseNothing)
{
    AccountPageFixture f;
    CenterPage page(f);
    const auto hero = [&] {
        // Joined as title|subtitle|status, so an empty status leaves a bar at the end.
        return QStringList{page.model->heroTitle(), page.model->heroSubtitle(), page.model->heroStatus()}.join('|');
    };
    EXPECT_EQ(hero(), "加入开源社区|登录后同步额度；插件市场随时可逛|");

    // Busy signed out: a login on its way.
    f.account->setPhone("13800138000");
    f.account->setPassword("pw");
    f.account->login();
    ASSERT_TRUE(f.requested(AccountPageFixture::kLogin, 1));
    EXPECT_EQ(hero(), "加入开源社区|登录后同步额度；插件市场随时可逛|busy");

    // Busy signed in: the login is through, its profile refresh is on its way.
    f.server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"access_token":"t-9"}})"));
    ASSERT_TRUE(f.requested(AccountPageFixture::kMe, 1));
    QCoreApplication::processEvents();
    // The title is the number typed at login with its middle four digits masked: 13800138000
    // becomes 138****8000. Being busy wins over the badge even though the login is through.
    EXPECT_EQ(hero(), "138****8000|参与 Qivlet 开源插件生态|busy");

    f.server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"phone":"13912345678"}})"));
    ASSERT_TRUE(f.settled());
    // The profile's number replaces the typed one, so 13912345678 shows as 139****5678, and the
    // badge appears once nothing is pending.
    EXPECT_EQ(hero(), "139****5678|参与 Qivlet 开源插件生态|badge");

    f.account->logout();
    EXPECT_EQ(hero(), "加入开源社区|登录后同步额度；插件市场随时可逛|");
}

TEST(AccountPage, WithoutAnAccountItLooksSignedOutAndDoesNothing)
{
    AccountPageFixture f;
    QivletUserCenterContentModel model(nullptr, *f.optimizer, f.scheduler);
    model.setLayoutStyle("referenceRows");
    EXPECT_EQ(model.account(), nullptr);
    EXPECT_FALSE(model.isLoggedIn());
    EXPECT_EQ(model.heroStatus(), "");
    EXPECT_FALSE(model.showsAlert());
    // The signed-out set of the reference layout: three community cards, the login and the QivType
    // card.
    EXPECT_EQ(model.cards().size(), 5);
    // These calls must get by without an account to act on.
    model.appear();
    model.dismissAlert();
    model.logout();
    f.scheduler.advance(100ms);
    // Having no account counts as signed out, so the phone field still gets its focus after 100
    // ms.
    EXPECT_EQ(model.focusedLoginField(), "phone");
}

TEST(UserCenterSections, TheSidebarHasTwoGroupsAndOnlyHelpAndReleaseNotesPointOutside)
{
    // Flattens each row into "section title symbol hint", where an arrow marks a row that points
    // outside and a dash one that does not.
    const auto rows = [](const QVariantList& list) {
        QStringList out;
        for (const QVariant& row : list) {
            const QVariantMap r = row.toMap();
            out << QStringList{r.value("section").toString(), r.value("title").toString(), r.value("symbol").toString(),
                               r.value("showsExternalLinkHint").toBool() ? "↗" : "-"}
                       .join(' ');
        }
        return out;
    };
    EXPECT_EQ(rows(QivletUserCenterPaneModel::primarySections()),
              (QStringList{"account 用户中心 person.crop.circle -", "settings 设置 gearshape -",
                           "usageData 使用数据 chart.bar.doc.horizontal -", "about 关于我们 info.circle -"}));
    EXPECT_EQ(rows(QivletUserCenterPaneModel::secondarySections()),
              (QStringList{"help 帮助中心 book ↗", "releaseNotes 版本说明 doc.text ↗"}));
}

TEST(UserCenterSections, OnlyKnownSectionsAreSelectedAndTheHostIsAskedToStoreThem)
{
    QivletUserCenterPaneModel pane;
    QSignalSpy edited(&pane, &QivletUserCenterPaneModel::sectionEdited);
    pane.select("usageData");
    EXPECT_EQ(pane.sectionTitle(), "使用数据");
    // Names are matched with their case, so this one is unknown, and so is the empty name below;
    // both leave the selection alone.
    pane.select("UsageData");
    pane.setSection("");
    EXPECT_EQ(pane.section(), "usageData");
    // One signal for the accepted choice: a refused name must not make the host store anything.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0), "usageData");

    // Declared first, since the defaults file lives inside it and the objects below use those
    // defaults.
    TempHome home;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(home.file("d.json")));
    NotificationCenter center;
    QivletSettingsRootViewModel root(*defaults, center);
    root.setUserCenterSection("releaseNotes");
    // The root model, which takes the section separately from the pane, refuses unknown names as
    // well and keeps the last good one.
    root.setUserCenterSection("nope");
    EXPECT_EQ(root.userCenterSection(), "releaseNotes");
}
