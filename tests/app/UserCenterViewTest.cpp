/*
 * Checks the user centre from three sides: its QML files loading alone without warnings, the sheet
 * opened from the settings root, and the account page alone in a window. Tests send mouse and key
 * events to the window and then compare QML properties with the state of the account, the
 * optimizer or the settings root. Time and network belong to the fixture: the scheduler is
 * advanced by hand, and server replies are held back until a test releases them, which keeps busy
 * states still long enough to look at. After a change a test first waits for the account where a
 * request is involved, then lets the scene settle, and looks items up again when the page may have
 * rebuilt them.
 */
#include "../ui/TestAppearance.h"
#include "AccountPageFixture.h"
#include "SettingsPageServices.h"
#include "SettingsRootScene.h"
#include "UserCenterPageScene.h"

#include "support/QmlLoadCheck.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

namespace {

// A missing item counts as not visible, so EXPECT_FALSE accepts both a hidden item and one that
// was never made. isVisible() is also false when a parent is hidden.
bool isVisibleItem(QQuickItem* item) { return item && item->isVisible(); }

// Sends a press and a release to the window, which hands them to the item with focus. sendEvent
// delivers at once, so the key has been handled on return. Text fields insert the text and not the
// code, so keys such as Escape can leave the text empty.
void key(QQuickWindow& window, int code, const QString& text = {})
{
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &event);
    }
}

void pressEscape(QQuickWindow& window) { key(window, Qt::Key_Escape); }

void type(QQuickWindow& window, const char* text)
{
    // For ASCII letters and digits the upper-case character equals the Qt key code: "p" is sent as
    // code 0x50, Qt::Key_P, with the text "p", while "1" keeps its own code 0x31. Other characters
    // would need a mapping of their own.
    for (const char* c = text; *c; ++c)
        key(window, QChar(*c).toUpper().unicode(), QString(QChar(*c)));
}

// The settings root with the user centre opened from the sidebar's user card.
class UserCenterSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.load(QSize(1180, 680));
        scene.click(scene.item("userCard"));
    }
    QObject* root() const { return scene.model(); }
    QObject* sheet() const { return scene.root->findChild<QObject*>("userCenterSheet"); }
    QQuickItem* item(const QString& name) { return scene.item(name); }
    QString title() { return item("userCenterTitle")->property("text").toString(); }
    // userCenterPage holds the page of the selected section in its "item" property, so the result
    // changes with the section and should not be kept across a switch. The sheet must be open:
    // while it is closed userCenterPage does not exist and this would dereference null.
    QQuickItem* page() { return item("userCenterPage")->property("item").value<QQuickItem*>(); }
    // Gives null when no page is loaded, and needs the sheet open as page() does. Ask again after
    // each change of section, because the model goes away with its page.
    QObject* accountPageModel()
    {
        QQuickItem* page = item("userCenterPage")->property("item").value<QQuickItem*>();
        return page ? page->property("model").value<QObject*>() : nullptr;
    }

    // The scene is declared last and so destroyed first, before the account and services its items
    // are bound to.
    TestAppearance appearance;
    SettingsPageServices settingsPage;
    AccountPageFixture fixture;
    SettingsRootScene scene;
};

// One account page on its own in a window.
class AccountPageView : public ::testing::Test {
protected:
    // Takes the place of SetUp, so that each test picks its page properties and whether it starts
    // signed in. Call it first: fixture is null until then, and the account has to exist before
    // the page that shows it. The properties are QML text, such as "showsHero: false".
    void load(const QByteArray& properties = {}, bool signedIn = false)
    {
        fixture = std::make_unique<AccountPageFixture>(signedIn);
        scene.loadPage("QivletUserCenterContent", QSize(620, 900), properties);
    }
    void settle() { scene.settle(); }
    QQuickItem* item(const QString& name) { return scene.item(name); }
    QObject* model() const { return scene.model(); }
    QObject* alert() const { return scene.root()->findChild<QObject*>("accountAlert"); }

    // The order matters for teardown: the scene goes first, then the account its page reads.
    TestAppearance appearance;
    std::unique_ptr<AccountPageFixture> fixture;
    UserCenterPageScene scene;
};

}  // namespace

TEST(UserCenterQml, EveryPieceLoadsAloneWithoutWarningsInBothAppearances)
{
    // The list is read from the module's resources, so a new file in that folder is checked
    // without a change here. The three names asserted next guard against a wrong path, which would
    // give an empty list and a loop that checks nothing.
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/usercenter"));
    ASSERT_TRUE(files.contains("QivletUserCenterPane.qml"));
    ASSERT_TRUE(files.contains("QivletUserCenterContent.qml"));
    ASSERT_TRUE(files.contains("QivletUserCenterSettingsContent.qml"));
    ASSERT_EQ(CloudAccountManager::shared(), nullptr) << "the pages load before the application has an account";
    SettingsPageServices settingsPage;
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        for (const QString& file : files)
            EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "usercenter/" + file))
                          .join('\n')
                          .toStdString(),
                      "")
                << qPrintable(file);
    }
}

TEST_F(UserCenterSheet, OpensOnTheAccountSectionWithTheReferenceRowsAndNoHero)
{
    ASSERT_TRUE(sheet()->property("visible").toBool());
    EXPECT_EQ(title(), "用户中心");
    EXPECT_TRUE(item("sectionRow_account")->property("selected").toBool());
    // The sheet loads the same account page that AccountPageView shows alone, but sets it to
    // reference rows without the hero card.
    QObject* page = accountPageModel();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("layoutStyle"), "referenceRows");
    EXPECT_FALSE(page->property("showsHero").toBool());
    EXPECT_FALSE(item("accountCard_hero"));
    EXPECT_TRUE(item("accountCard_communityIdentity"));

    // Only help and release notes carry the arrow; the header never does.
    for (const char* section : {"account", "settings", "usageData", "about", "help", "releaseNotes"}) {
        QQuickItem* row = item(QStringLiteral("sectionRow_") + section);
        ASSERT_TRUE(row) << section;
        // True for the two rows that lead outside; comparing the arrow's visibility with it checks
        // the rows with an arrow and those without in one expression.
        const bool outside = qstrcmp(section, "help") == 0 || qstrcmp(section, "releaseNotes") == 0;
        EXPECT_EQ(isVisibleItem(SettingsRootScene::find(row, "externalLinkHint", false)), outside) << section;
    }
    EXPECT_EQ(SettingsRootScene::sceneRect(item("userCenterSidebar")).width(), 188);
}

TEST_F(UserCenterSheet, ARowSelectsItsSectionInTheRootAndLeavingThePageDropsItsState)
{
    // Marks the page's own state, so that a page kept or restored on the way back would be found
    // out by showMembership still being true.
    accountPageModel()->setProperty("showMembership", true);
    // A QPointer turns null when its object is destroyed, which lets the test see that the first
    // model is really gone and not merely replaced in the lookup.
    const QPointer<QObject> first = accountPageModel();

    scene.click(item("sectionRow_settings"));
    EXPECT_EQ(root()->property("userCenterSection"), "settings");
    EXPECT_EQ(title(), "设置");
    EXPECT_TRUE(item("sectionRow_settings")->property("selected").toBool());
    EXPECT_FALSE(item("sectionRow_account")->property("selected").toBool());
    EXPECT_TRUE(sheet()->property("visible").toBool());

    scene.click(item("sectionRow_account"));
    EXPECT_EQ(title(), "用户中心");
    ASSERT_TRUE(accountPageModel());
    EXPECT_TRUE(first.isNull()) << "the page of the section left is gone";
    EXPECT_FALSE(accountPageModel()->property("showMembership").toBool());
}

// The sign-in field's focus comes 0.1 s after the page shows: a row pressed before it
// and let go after still selects its section.
TEST_F(UserCenterSheet, ARowPressedAsTheSignInFieldsFocusIsDueStillSelectsItsSection)
{
    QQuickItem* row = item("sectionRow_settings");
    ASSERT_TRUE(row);
    // Press and release are sent by hand because the clock has to move between them, which
    // scene.click leaves no room for.
    const QPointF at = SettingsRootScene::sceneRect(row).center();
    const QPointF global = scene.window.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&scene.window, &press);
    // Moves the fixture's scheduler by exactly the delay of the focus, without real waiting, so
    // the focus arrives while the button is held. Had it taken the press away from the row,
    // "pressed" would be false below.
    fixture.scheduler.advance(100ms);
    scene.settle();
    ASSERT_TRUE(row->property("pressed").toBool());
    // The buttons argument names what is still held after the event: the left button in the press,
    // none in the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&scene.window, &release);
    scene.settle();
    EXPECT_EQ(root()->property("userCenterSection"), "settings");
    EXPECT_EQ(title(), "设置");
}

TEST_F(UserCenterSheet, TheSettingsPageLeadsToTheAccountSection)
{
    scene.click(item("sectionRow_settings"));
    ASSERT_TRUE(page());
    EXPECT_TRUE(item("settingsGroup_appearanceLanguage"));
    // This is the model of the page now shown. Do not use it after the settle below, since the
    // switch to the account section replaces that page.
    QObject* settings = page()->property("model").value<QObject*>();
    ASSERT_TRUE(settings);

    // Signed out, the clean-up asks for the account section.
    QMetaObject::invokeMethod(settings, "setCleanupEnabled", Q_ARG(bool, true));
    scene.settle();
    EXPECT_EQ(title(), "用户中心");
    EXPECT_EQ(root()->property("userCenterSection"), "account");
}

TEST_F(UserCenterSheet, TheCloseButtonAndEscapeBothCloseIt)
{
    // Closing has to show in three places: the root's flag, the sheet's visibility, and the page,
    // which is removed and not just hidden.
    scene.click(item("userCenterCloseButton"));
    EXPECT_FALSE(root()->property("showsUserCenter").toBool());
    EXPECT_FALSE(sheet()->property("visible").toBool());
    EXPECT_FALSE(scene.item("userCenterPage", false)) << "nothing of the pane is kept while closed";

    // The notification's section is kept for the next opening; Escape closes again.
    QMetaObject::invokeMethod(root(), "openUserCenterFromSidebar");
    // Set after the opening and before the scene settles; the sheet must come up on this section
    // and not fall back to the account.
    root()->setProperty("userCenterSection", "about");
    scene.settle();
    ASSERT_TRUE(sheet()->property("visible").toBool());
    EXPECT_EQ(title(), "关于我们");
    // The key goes to the window and not to the sheet, so this also shows that the open sheet
    // receives the keyboard.
    pressEscape(scene.window);
    scene.settle();
    EXPECT_FALSE(root()->property("showsUserCenter").toBool());
    EXPECT_FALSE(sheet()->property("visible").toBool());
}

TEST_F(AccountPageView, TheAlertShowsTheAccountsTextAndEveryWayOfClosingItClearsIt)
{
    load();
    ASSERT_TRUE(alert());
    EXPECT_FALSE(alert()->property("visible").toBool());

    // The account's optional message drives the alert: a value shows it, nullopt hides it. Closing
    // the alert must therefore reset the message and not merely hide the dialog, or the account
    // would still hold a text already dismissed.
    fixture->account->setAlertMessage(QStringLiteral("请输入手机号和密码。"));
    settle();
    ASSERT_TRUE(alert()->property("visible").toBool());
    EXPECT_EQ(item("alertTitle")->property("text"), "云端账号");
    EXPECT_EQ(item("alertMessage")->property("text"), "请输入手机号和密码。");
    scene.click(item("alertButton_好"));
    settle();
    EXPECT_FALSE(fixture->account->alertMessage().has_value());
    EXPECT_FALSE(alert()->property("visible").toBool());

    fixture->account->setAlertMessage(QStringLiteral("免费券已生效。"));
    settle();
    ASSERT_TRUE(alert()->property("visible").toBool());
    pressEscape(scene.window());
    settle();
    EXPECT_FALSE(fixture->account->alertMessage().has_value());
    EXPECT_FALSE(alert()->property("visible").toBool());

    // Dismissed in code (another page): the alert goes away too.
    fixture->account->setAlertMessage(QStringLiteral("x"));
    settle();
    // Here the change starts at the account, the reverse of the button and Escape above, and the
    // alert has to follow it.
    fixture->account->setAlertMessage(std::nullopt);
    settle();
    EXPECT_FALSE(alert()->property("visible").toBool());
}

TEST_F(AccountPageView, TheStackedPageLeadsWithTheHeroWhoseStatusFollowsTheAccount)
{
    load({}, true);
    ASSERT_TRUE(isVisibleItem(item("accountCard_hero")));
    // The masked number keeps the first three and the last four digits: 13800138000 becomes
    // 138****8000.
    EXPECT_EQ(item("heroTitle")->property("text"), "138****8000");
    EXPECT_EQ(item("heroSubtitle")->property("text"), "参与 Qivlet 开源插件生态");
    EXPECT_EQ(item("avatarInitial")->property("text"), "0");
    // The profile refresh of the showing is on its way.
    EXPECT_TRUE(isVisibleItem(item("heroSpinner")));
    EXPECT_FALSE(isVisibleItem(item("heroBadge")));

    // The profile request must have arrived before there is anything to release. Until the answer
    // is sent the account stays busy, which is what makes the spinner above a steady thing to
    // check.
    ASSERT_TRUE(fixture->requested(AccountPageFixture::kMe, 1));
    fixture->server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"phone":"13800138000"}})"));
    // Two waits with different subjects: settled() is for the account to finish with the answer,
    // settle() for the page to show the result.
    ASSERT_TRUE(fixture->settled());
    settle();
    EXPECT_FALSE(isVisibleItem(item("heroSpinner")));
    EXPECT_TRUE(isVisibleItem(item("heroBadge")));
    // The spacer keeps the status apart from the texts.
    EXPECT_GE(SettingsRootScene::sceneRect(item("heroSpacer")).width(), 8);
}

TEST_F(AccountPageView, TheReferenceSignOutWaitsForTheServiceAndSwitchesToTheSignInCards)
{
    load("showsHero: false; layoutStyle: \"referenceRows\"", true);
    QQuickItem* button = item("signOutButton");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled()) << "busy with the refresh of the showing";
    EXPECT_FALSE(item("accountCard_hero"));
    QQuickItem* group = item("accountCard_membership");
    ASSERT_TRUE(group);
    // The false lets the lookup return an item that is hidden, as this one is while the group is
    // folded.
    EXPECT_FALSE(isVisibleItem(SettingsRootScene::find(group, "disclosureContent", false))) << "collapsed at first";

    ASSERT_TRUE(fixture->requested(AccountPageFixture::kMe, 1));
    // The answer ends the refresh and with it the busy state; a click on the button before that
    // would meet a disabled item.
    fixture->server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"phone":"13800138000"}})"));
    ASSERT_TRUE(fixture->settled());
    settle();
    ASSERT_TRUE(button->isEnabled());
    scene.click(button);
    settle();
    // Signing out swaps the cards: the sign-in card is made and the button just clicked is gone,
    // so the old pointer must not be used any more.
    EXPECT_FALSE(fixture->account->isLoggedIn());
    EXPECT_TRUE(item("accountCard_login"));
    EXPECT_FALSE(item("signOutButton"));
}

TEST_F(AccountPageView, TheSignInCardTypesIntoTheAccountAndReturnLeadsFromPhoneToPasswordToSignIn)
{
    load();
    QQuickItem* phone = item("loginPhoneField");
    QQuickItem* password = item("loginPasswordField");
    ASSERT_TRUE(phone && password);
    EXPECT_EQ(password->property("echoMode").toInt(), 2) << "TextInput.Password";
    // The password field must carry these three hints together; of the phone field only the one
    // against predictions is asked.
    const int sensitive = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText;
    EXPECT_EQ(password->property("inputMethodHints").toInt() & sensitive, sensitive);
    EXPECT_TRUE(phone->property("inputMethodHints").toInt() & Qt::ImhNoPredictiveText);

    // The focus is due 0.1 s after the showing on the fixture's scheduler. Typing before this step
    // would not reach the phone field.
    fixture->scheduler.advance(100ms);
    settle();
    ASSERT_TRUE(phone->hasActiveFocus()) << "the page names the phone field once it shows";
    // The keys go to whatever has focus, so the account receiving "138" proves the focus and the
    // path from field to account at once.
    type(scene.window(), "138");
    EXPECT_EQ(fixture->account->phone(), "138");
    key(scene.window(), Qt::Key_Return, "\r");
    settle();
    EXPECT_TRUE(password->hasActiveFocus());
    EXPECT_EQ(model()->property("focusedLoginField"), "password");
    type(scene.window(), "pw");
    EXPECT_EQ(fixture->account->password(), "pw");
    // The field shows one mask character per typed one, two for "pw". The mask is read from the
    // field because it can differ between platforms.
    EXPECT_EQ(password->property("displayText").toString(), QString(2, password->property("passwordCharacter").toString().at(0)));

    // A field the user clicks names itself; the account's values show in the fields.
    scene.click(phone);
    settle();
    EXPECT_EQ(model()->property("focusedLoginField"), "phone");
    // The field follows within the call, through its binding, so no settle is needed before the
    // comparison.
    fixture->account->setPhone("13800138000");
    EXPECT_EQ(phone->property("text"), "13800138000");

    scene.click(password);
    // Return in the last field signs in, with "13800138000" and "pw" filled in by now. The test
    // gives the request no answer, so the page stays busy, with both buttons disabled and the
    // spinner showing.
    key(scene.window(), Qt::Key_Return, "\r");
    ASSERT_TRUE(fixture->requested(AccountPageFixture::kLogin, 1));
    settle();
    EXPECT_FALSE(item("loginButton")->isEnabled());
    EXPECT_FALSE(item("registerButton")->isEnabled());
    EXPECT_TRUE(isVisibleItem(item("primaryButtonSpinner")));
    EXPECT_EQ(item("loginStatusLine")->property("text"), "正在请求云端账号…");
}

TEST_F(AccountPageView, TheStatusLineIsCutAfterTwoLinesAndGoesWhenEmpty)
{
    load();
    QQuickItem* status = item("loginStatusLine");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->property("text"), "尚未登录。");
    // The short first message gives the height of one line in the font in use, so the limit below
    // needs no fixed pixel number.
    const qreal oneLine = status->height();
    // 300 equal characters need far more than two lines at this width, so the text has to be cut.
    fixture->account->setStatusMessage(QString(300, QChar(0x5B57)));
    settle();
    EXPECT_EQ(status->property("lineCount").toInt(), 2);
    EXPECT_TRUE(status->property("truncated").toBool());
    // 2.5 lines lies between the two allowed and a third: two lines pass, and three, about 3 times
    // oneLine, would fail.
    EXPECT_LT(status->height(), 2.5 * oneLine);
    fixture->account->setStatusMessage({});
    settle();
    EXPECT_FALSE(isVisibleItem(item("loginStatusLine")));
}

TEST_F(AccountPageView, SwitchingAccountsBringsBackTheSignInCardWithTheCaretInThePhone)
{
    load({}, true);
    ASSERT_TRUE(fixture->requested(AccountPageFixture::kMe, 1));
    // While the profile request is open neither way out of the account can be used.
    EXPECT_FALSE(item("switchAccountButton")->isEnabled());
    EXPECT_FALSE(item("profileLogoutButton")->isEnabled());
    fixture->server.releaseSilent(Answer::json(
        200, R"({"code":0,"data":{"phone":"13800138000","token_valid_until":"2026-12-31","limit_daily":100,"used_daily":3}})"));
    ASSERT_TRUE(fixture->settled());
    settle();
    EXPECT_EQ(item("profileTitle")->property("text"), "138****8000");
    EXPECT_EQ(item("profileSubtitle")->property("text"), "有效期至 2026-12-31");
    // Used comes before the limit: used_daily 3 and limit_daily 100 read "3 / 100".
    EXPECT_EQ(SettingsRootScene::find(item("quotaMetric_每日"), "metricValue")->property("text"), "3 / 100");
    EXPECT_EQ(item("profileStatusLine")->property("text"), "用户信息已刷新。");
    EXPECT_FALSE(item("loginPhoneField"));

    scene.click(item("switchAccountButton"));
    settle();
    QQuickItem* phone = item("loginPhoneField");
    ASSERT_TRUE(phone);
    // The scheduler is not advanced here, unlike after the first showing: the caret must already
    // be in place once the scene has settled.
    EXPECT_TRUE(phone->hasActiveFocus());
    // The number is carried over from the account just left, so the user has only the password to
    // type.
    EXPECT_EQ(phone->property("text"), "13800138000");
    EXPECT_EQ(item("loginStatusLine")->property("text"), "请输入账号密码重新登录。");
}

TEST_F(AccountPageView, TheCleanupSwitchSpringsBackWhenRefusedAndStaysWhenTaken)
{
    load();
    QQuickItem* row = item("cleanupToggleRow");
    ASSERT_TRUE(row);
    QQuickItem* toggle = SettingsRootScene::find(row, "rowSwitch");
    EXPECT_EQ(SettingsRootScene::find(row, "rowSubtitle")->property("text"), "登录后可开启云端整理。");
    EXPECT_TRUE(isVisibleItem(item("cleanupSignInHint")));

    scene.click(toggle);
    settle();
    // value_or turns a missing message into an empty string, so that case fails as a plain
    // mismatch and not by reading an empty optional.
    EXPECT_EQ(fixture->account->alertMessage().value_or(""), "请先登录后再开启 QivType 云端整理。");
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(row->property("isOn").toBool());
    EXPECT_FALSE(fixture->optimizer->isEnabled());
    // Closes the alert raised by the refusal before the next click on the page.
    scene.click(item("alertButton_好"));
    settle();

    // Signed in (the page's cards are made anew): the switch takes.
    fixture->account->applyProfile(QJsonObject{{"phone", "13800138000"}});
    settle();
    // Signing in rebuilt the cards, so the earlier row and toggle pointers are stale and both must
    // be looked up again before use.
    row = item("cleanupToggleRow");
    toggle = SettingsRootScene::find(row, "rowSwitch");
    EXPECT_FALSE(isVisibleItem(item("cleanupSignInHint")));
    EXPECT_EQ(item("cleanupLine_status")->property("text"), "QivType 未启用。");
    scene.click(toggle);
    settle();
    EXPECT_TRUE(fixture->optimizer->isEnabled());
    EXPECT_TRUE(toggle->property("checked").toBool());
    // Only a change away from the disabled text is required; what the enabled client reports is
    // left open.
    EXPECT_NE(item("cleanupLine_status")->property("text"), "QivType 未启用。");
    EXPECT_TRUE(isVisibleItem(item("cleanupLine_quota")));
    // Switched off elsewhere: the switch follows, its binding intact.
    fixture->optimizer->setEnabled(false);
    settle();
    EXPECT_FALSE(toggle->property("checked").toBool());
}

TEST_F(AccountPageView, TheMembershipPanelsUnfoldInTurnAndAnOrderShowsItsCodeUntilClosed)
{
    load("showsHero: false; layoutStyle: \"referenceRows\"", true);
    ASSERT_TRUE(fixture->requested(AccountPageFixture::kMe, 1));
    fixture->server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"phone":"13800138000"}})"));
    ASSERT_TRUE(fixture->settled());
    scene.window().resize(620, 1800);  // the order block stands below 900
    // Unfolds the group through the model and not by a click on its header; the wait below covers
    // the motion that follows.
    model()->setProperty("showMembership", true);
    // The group and the panels unfold over 0.18 s; a click lands once they have.
    QQuickItem* group = item("accountCard_membership")->property("item").value<QQuickItem*>();
    ASSERT_TRUE(group);
    // The state changes at once but the geometry does not; a click sent before openness reaches 1
    // could land where the button no longer is.
    ASSERT_TRUE(waitForEvents([&] { return group->property("openness").toDouble() == 1; }, 10s));
    settle();
    EXPECT_EQ(item("communityBadge")->childItems().value(0)->property("text"), "社区成员");
    EXPECT_EQ(item("subscriptionStatus")->property("text"), "Free") << "a profile without validity";

    // Both panels exist while folded, but hidden, hence the false in the lookup. They are kept
    // across the test, so these pointers stay in use to its end.
    QQuickItem* upgrade = SettingsRootScene::find(scene.window().contentItem(), "upgradePanel", false);
    QQuickItem* gift = SettingsRootScene::find(scene.window().contentItem(), "giftPanel", false);
    ASSERT_TRUE(upgrade && gift);
    EXPECT_FALSE(isVisibleItem(upgrade));
    scene.click(item("upgradeButton"));
    settle();
    EXPECT_TRUE(upgrade->property("open").toBool());
    EXPECT_TRUE(isVisibleItem(upgrade));
    // The panel is visible from the start of its motion, so visibility alone does not tell that it
    // has ended; full opacity is awaited as well.
    ASSERT_TRUE(waitForEvents([&] { return upgrade->opacity() == 1; }, 10s));
    settle();
    EXPECT_FALSE(SettingsRootScene::find(upgrade, "paymentOrderBlock"));

    // Both answers must be in place before the plan is clicked, because the click sends the
    // payment request.
    fixture->server.answer("/prod-api/api/v1/payment/wechat/native",
                           Answer::json(200, R"({"code":0,"data":{"out_trade_no":"QV-9","amount_fen":990,"code_url":"weixin://q"}})"));
    // The status query gets no reply, so the order can neither turn paid nor fail while its block
    // is being checked.
    fixture->server.answer("/prod-api/api/v1/payment/wechat/order-status", Answer::silent());
    scene.click(item("planTile_quarterly"));
    ASSERT_TRUE(fixture->settled());
    settle();
    EXPECT_TRUE(isVisibleItem(item("paymentOrderBlock")));
    EXPECT_TRUE(isVisibleItem(item("paymentQRCode")));
    EXPECT_EQ(item("orderNumber")->property("text"), "订单 QV-9");
    // The amount arrives in fen, a hundredth of a yuan: amount_fen 990 reads "9.90 元". The title
    // also names the plan of the tile clicked.
    EXPECT_EQ(item("orderTitle")->property("text"), "按季订阅 · 9.90 元");

    // The panel grows to hold the block over 0.18 s too.
    QQuickItem* panelContent = upgrade->childItems().value(0);
    // The panel's height runs after its content's implicit height. Once they are equal the close
    // button is inside the panel and can be clicked.
    ASSERT_TRUE(waitForEvents([&] { return upgrade->height() == panelContent->implicitHeight(); }, 10s));
    settle();
    scene.click(item("closePaymentButton"));
    settle();
    // Closing removes the block from the panel, not just from sight, while the panel itself stays
    // open until the gift panel takes its turn.
    EXPECT_FALSE(SettingsRootScene::find(upgrade, "paymentOrderBlock"));
    EXPECT_EQ(fixture->account->statusMessage(), "已关闭支付订单。");

    scene.click(item("giftButton"));
    settle();
    EXPECT_TRUE(gift->property("open").toBool());
    EXPECT_TRUE(isVisibleItem(gift));
    // Opening one panel closes the other. The open flag is checked and not the visibility, because
    // the upgrade panel may still be folding at this point.
    EXPECT_FALSE(upgrade->property("open").toBool());
}
