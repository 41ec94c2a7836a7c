/*
 * Each test builds an account page fixture and a content model over its account, acts on the model
 * and reads back its texts, flags and counts. The payment tests go through `OrderPage`, which
 * prepares the stub's answers before the model asks for an order; the QR test has an external
 * program read the drawn code back. Polls and plugin start-up move on when a test advances the
 * fixture's scheduler by hand, while replies arrive through the Qt event loop.
 */
#include "AccountPageFixture.h"

#include "app/pluginmarket/QivletInstalledPluginsStore.h"
#include "app/usercenter/QivletUserCenterContentModel.h"
#include "app/usercenter/UserCenterQRCodeImage.h"
#include "foundation/NotificationCenter.h"
#include "navigation/StudioNavigationRouter.h"
#include "platform/FakeClipboard.h"
#include "plugins/PluginHostServices.h"
#include "plugins/PluginPackageFixture.h"
#include "plugins/PluginRuntime.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = StubHttpServer::Answer;

// The membership area, the plans with the payment order and the community cards
// of the account page, over the account against a stub of the cloud service.

namespace {

const QByteArray kOrder = "/prod-api/api/v1/payment/wechat/native";
const QByteArray kOrderStatus = "/prod-api/api/v1/payment/wechat/order-status";

// A signed-in page whose account opens the order the service answers with.
struct OrderPage {
    // Declared before `model`, whose initialiser uses the fixture's account, optimizer and
    // scheduler; members are destroyed in reverse, so the model goes first.
    AccountPageFixture f{true};
    QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};

    // `orderData` is raw JSON placed under "data". Both answers are set before the order is
    // created, so neither the order request nor a later poll meets an unprepared stub. True means
    // that the order request arrived, the fixture settled and the model holds an order.
    bool open(const QByteArray& orderData)
    {
        f.server.answer(kOrder, Answer::json(200, R"({"code":0,"data":)" + orderData + "}"));
        f.server.answer(kOrderStatus, Answer::json(200, R"({"code":0,"data":{"status":"pending"}})"));
        model.createOrder("monthly");
        return f.requested(kOrder, 1) && f.settled() && model.hasPaymentOrder();
    }
};

// What zbarimg reads in `image`, once it is padded with four modules of white.
QString decode(const QImage& image)
{
    // QR readers expect a light margin, and the image starts straight with a dark module. With
    // 8-pixel modules the margin is 32 pixels a side, so a 25-module code of 200 pixels grows to
    // 264.
    const int quiet = 4 * UserCenterQRCodeImage::kModulePixels;
    QImage padded(image.width() + 2 * quiet, image.height() + 2 * quiet, QImage::Format_RGB32);
    padded.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            padded.setPixel(x + quiet, y + quiet, image.pixel(x, y));
    QTemporaryDir dir;
    const QString file = dir.filePath("code.png");
    // Failures come back as bracketed text because ASSERT macros work in void functions only; the
    // caller's comparison with the link then fails and prints the reason.
    if (!padded.save(file))
        return "(not saved)";
    QProcess zbar;
    // Every symbology is switched off and QR alone switched back on, so no other barcode type can
    // be reported. `--raw` leaves out the type prefix, and the trim below drops the newline after
    // the data.
    zbar.start("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", file});
    // Also false when the program could not be started, not just after the 20 seconds.
    if (!zbar.waitForFinished(20000))
        return "(zbarimg did not finish)";
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(MembershipCards, TheSubscriptionStateIsTheValidityUnlessItHasNone)
{
    // A text without a date, such as 账户正常, still passes through unchanged; just the "none" text
    // and the empty one turn into Free.
    const struct {
        const char* validUntil;
        const char* state;
    } cases[] = {
        {"有效期至 2026-12-31 23:59", "有效期至 2026-12-31 23:59"},
        {"账户正常", "账户正常"},
        {"有效期：无", "Free"},
        {"", "Free"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QivletUserCenterContentModel::subscriptionStatusFor(c.validUntil), c.state) << c.validUntil;

    AccountPageFixture f;
    QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};
    EXPECT_EQ(model.subscriptionStatusText(), "Free") << "signed out";
}

TEST(MembershipCards, TheSummarysButtonsUnfoldOnePanelAtATime)
{
    using Click = void (QivletUserCenterContentModel::*)();
    // Member pointers let each case hold its clicks as data, replayed in order below.
    const Click upgrade = &QivletUserCenterContentModel::toggleUpgradePanel;
    const Click gift = &QivletUserCenterContentModel::toggleGiftPanel;
    const struct {
        const char* what;
        std::vector<Click> clicks;
        bool upgradeOpen;
        bool giftOpen;
    } cases[] = {
        {"升级", {upgrade}, true, false},
        {"升级 twice", {upgrade, upgrade}, false, false},
        {"升级, 兑换", {upgrade, gift}, false, true},
        {"兑换, 升级", {gift, upgrade}, true, false},
        {"兑换 twice", {gift, gift}, false, false},
    };
    // A new page for each case, so no panel left open by the previous one counts. For 升级, 兑换 the
    // first click opens the upgrade panel and the second opens the gift panel and folds the first,
    // giving false and true.
    for (const auto& c : cases) {
        AccountPageFixture f(true);
        QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};
        for (const Click click : c.clicks)
            (model.*click)();
        EXPECT_EQ(model.showsUpgradePanel(), c.upgradeOpen) << c.what;
        EXPECT_EQ(model.showsGiftPanel(), c.giftOpen) << c.what;
    }
}

TEST(MembershipCards, ALeaveClearsOnlyThePlanStillHovered)
{
    AccountPageFixture f(true);
    QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};
    // The pointer's enter on the new tile can come before the leave of the old one. The leave of
    // "monthly" therefore must not clear "quarterly"; a leave that names the hovered plan empties
    // it.
    model.planEntered("monthly");
    model.planEntered("quarterly");
    model.planExited("monthly");
    EXPECT_EQ(model.hoveredPlan(), "quarterly") << "the first tile's late leave";
    model.planExited("quarterly");
    EXPECT_EQ(model.hoveredPlan(), "");
}

TEST(MembershipCards, PlanTilesInOrderAndAmountsWithAPointWhateverTheLocale)
{
    AccountPageFixture f(true);
    QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};
    QStringList tiles;
    for (const QVariant& tile : model.planTiles()) {
        const QVariantMap t = tile.toMap();
        tiles << t.value("plan").toString() + " " + t.value("title").toString() + " " + t.value("validity").toString();
        EXPECT_EQ(t.value("priceText"), f.account->priceText(t.value("plan").toString()));
    }
    EXPECT_EQ(tiles, (QStringList{"monthly 按月订阅 30 天", "quarterly 按季订阅 90 天", "yearly 按年订阅 365 天"}));

    // German writes a decimal comma, so a locale-aware format would give 9,90 here. The default
    // locale is process-wide; it is kept and put back, and the checks between are EXPECTs, so a
    // failure does not skip the restore.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Amounts are in fen, a hundredth of a yuan: 990 reads 9.90 and 123456 reads 1234.56 with no
    // thousands separator. A negative amount reads as zero.
    const struct {
        qint64 fen;
        const char* text;
    } amounts[] = {{990, "9.90 元"}, {-5, "0.00 元"}, {0, "0.00 元"}, {123456, "1234.56 元"}};
    for (const auto& a : amounts)
        EXPECT_EQ(QivletUserCenterContentModel::amountText(a.fen), a.text) << a.fen;
    QLocale::setDefault(before);
}

TEST(MembershipCards, TheOrdersQRCodeIsItsCodeURLElseItsH5URLAndCopyLinkPutsThatAloneOnTheClipboard)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("zbarimg").isEmpty()) << "zbar-tools (scripts/setup) reads the codes back";
    // The first order carries both links and the code URL wins; the second has an empty code URL,
    // so the H5 one is used. Its non-ASCII characters also have to survive the QR code and the
    // clipboard unchanged.
    const struct {
        const char* order;
        const char* link;
        const char* title;
    } cases[] = {
        {R"({"out_trade_no":"QV-1","amount_fen":990,"code_url":"weixin://wxpay/bizpayurl?pr=Ab12","h5_url":"https://pay.example/h5?a=1"})",
         "weixin://wxpay/bizpayurl?pr=Ab12", "按月订阅 · 9.90 元"},
        {R"({"out_trade_no":"QV-2","amount_fen":-5,"code_url":"","h5_url":"https://pay.example/h5?订单=2"})",
         "https://pay.example/h5?订单=2", "按月订阅 · 0.00 元"},
    };
    for (const auto& c : cases) {
        OrderPage page;
        FakeClipboard clipboard;
        // Old content in two formats, so that an image left beside the copied text would show in
        // the comparison below.
        clipboard.setContents({{"image/png", "old"}, {"text/plain", "old"}});
        clipboard.selection = "old selection";
        page.model.setClipboard(clipboard);
        ASSERT_TRUE(page.open(c.order)) << c.order;
        EXPECT_EQ(page.model.paymentLink(), c.link);
        EXPECT_EQ(page.model.paymentOrderTitle(), c.title);
        // The link's first letter tells the cases apart: w for the weixin link of QV-1, h for the
        // https link of QV-2.
        EXPECT_EQ(page.model.paymentOrderNumber(), QString("订单 ") + (c.link[0] == 'w' ? "QV-1" : "QV-2"));
        EXPECT_EQ(page.model.paymentOrderStatus(), "状态 pending");

        const std::optional<QImage> image = UserCenterQRCodeImage::makeQRCodeImage(page.model.paymentLink());
        ASSERT_TRUE(image) << c.link;
        EXPECT_EQ(decode(*image), c.link);
        // 8 × 8 pixels a module: the finder's dark corner module, then its light ring.
        const int modules = image->width() / 8;
        EXPECT_EQ(image->width() % 8, 0);
        // A QR code of version v has 17 + 4v modules a side: 21, 25, 29 and so on.
        EXPECT_EQ((modules - 17) % 4, 0) << "a QR version's size";
        // These two pixels touch across the corner of the first module, so modules of 7 or 9
        // pixels, or a margin around the code, would fail one of the checks.
        EXPECT_EQ(image->pixelColor(7, 7), QColor(Qt::black));
        EXPECT_EQ(image->pixelColor(8, 8), QColor(Qt::white));

        page.model.copyPaymentLink();
        EXPECT_EQ(clipboard.contents(), (Clipboard::Contents{{"text/plain", QByteArray(c.link)}}));
        EXPECT_EQ(clipboard.selection, "") << "the clipboard is cleared first";
    }
    EXPECT_FALSE(UserCenterQRCodeImage::makeQRCodeImage(""));
    // The largest QR version holds 2953 bytes at its lowest error correction, well under these
    // 8000.
    EXPECT_FALSE(UserCenterQRCodeImage::makeQRCodeImage(QString(8000, 'x'))) << "too long for any version";
}

TEST(MembershipCards, ClosingTheOrderForgetsItAndItsPollEnds)
{
    OrderPage page;
    ASSERT_TRUE(page.open(R"({"out_trade_no":"QV-3","amount_fen":990,"code_url":"weixin://x"})"));
    // Replaces the pending answer set by `open`, before the poll is due: the query now stays
    // unanswered until `releaseSilent`, so the order can be closed with it in flight.
    page.f.server.answer(kOrderStatus, Answer::silent());
    page.f.scheduler.advance(CloudAccountManager::kPollInterval);
    ASSERT_TRUE(page.f.requested(kOrderStatus, 1)) << "the order is polled while open";

    // Closed while a status query is on its way.
    page.model.closePaymentOrder();
    EXPECT_FALSE(page.model.hasPaymentOrder());
    EXPECT_EQ(page.model.paymentLink(), "");
    EXPECT_EQ(page.model.statusMessage(), "已关闭支付订单。");
    // Three further intervals, each with a pass of the event loop, give a poll that was still
    // running the chance to send.
    for (int cycle = 0; cycle < 3; ++cycle) {
        page.f.scheduler.advance(CloudAccountManager::kPollInterval);
        QCoreApplication::processEvents();
    }
    // The one query counted is the one sent before closing.
    EXPECT_EQ(page.f.server.countFor(kOrderStatus), 1) << "no status query after 关闭";
    EXPECT_EQ(page.model.statusMessage(), "已关闭支付订单。");

    // The late answer says the order failed: nothing follows for an order closed. A
    // request sent after it ends after it too.
    page.f.server.releaseSilent(Answer::json(200, R"({"code":0,"data":{"status":"failed"}})"));
    page.f.server.answer(AccountPageFixture::kMe, Answer::json(200, R"({"code":0,"data":{"phone":"13800138000"}})"));
    page.f.account->refreshProfile(false);
    ASSERT_TRUE(page.f.requested(AccountPageFixture::kMe, 1));
    ASSERT_TRUE(page.f.settled());
    EXPECT_FALSE(page.f.account->alertMessage()) << "no failure alert for the closed order";
    EXPECT_FALSE(page.model.hasPaymentOrder());
    EXPECT_EQ(page.f.server.countFor(kOrderStatus), 1);
}

TEST(CommunityCards, IdentityTextsSignedOutAndIn)
{
    AccountPageFixture out;
    QivletUserCenterContentModel guest{out.account.get(), *out.optimizer, out.scheduler};
    EXPECT_EQ(guest.communityDisplayName(), "加入开源社区");
    EXPECT_EQ(guest.communityDescription(), "登录后同步会员额度；浏览开源市场、安装插件与贡献无需等待。");
    EXPECT_EQ(guest.communityPhone(), "");

    AccountPageFixture in(true);
    QivletUserCenterContentModel member{in.account.get(), *in.optimizer, in.scheduler};
    // The signed-in state reaches the model through the event loop, so the texts are read after
    // waiting for it.
    ASSERT_TRUE(waitForEvents([&] { return member.isLoggedIn(); }, 10s));
    EXPECT_EQ(member.communityDisplayName(), in.account->sidebarTitle());
    EXPECT_EQ(member.communityDescription(), "发现、安装并回馈开源插件；你的本机扩展与社区货架相连。");
    // The name already shows the masked number: no second line of it, and never the full one.
    EXPECT_EQ(member.communityDisplayName(), in.account->phoneDisplay());
    EXPECT_EQ(member.communityPhone(), "");
}

TEST(CommunityCards, TheInstalledFigureCountsEveryPluginOfTheRuntimeAndTheShelfItsThree)
{
    using namespace PluginPackageFixture;
    AccountPageFixture f;
    QTemporaryDir pluginsDir;
    QTemporaryDir tempDir;
    // Declared after the two directories, so the runtime is destroyed before they are removed.
    PluginRuntime runtime{std::make_unique<PluginManager>(pluginsDir.path(), HostAppInfo{"dev.qivlet.test", "1.0.0", "7", "linux"},
                                                          f.scheduler, nullptr, PluginHostServices{f.home.file("agent.sock")}),
                          *f.defaults, tempDir.path()};
    for (const char* id : {"dev.test.a", "dev.test.b", "dev.test.c"})
        writeManifest(pluginsDir.filePath(id), id, "1.0.0", helper("plugin-echo"));
    // The fourth plugin has a valid place in the folder but names a program that does not exist,
    // so it fails to start.
    writeManifest(pluginsDir.filePath("dev.test.broken"), "dev.test.broken", "1.0.0", pluginsDir.filePath("no-such-program"));
    bool started = false;
    runtime.start([&](int) { started = true; });
    // Start-up needs both the scheduler's timers and real process events, so each check moves the
    // scheduler 100 ms while the wait runs the event loop.
    ASSERT_TRUE(waitForEvents([&] {
        f.scheduler.advance(100ms);
        return started;
    }, 20s));
    int failed = 0;
    for (const auto& plugin : QivletInstalledPluginsStore::fromSnapshot(runtime.snapshot()).plugins)
        failed += plugin.error ? 1 : 0;
    // Makes sure that one plugin really failed; without it, the count of 4 below would not prove
    // that failed plugins are included.
    ASSERT_EQ(failed, 1);

    QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};
    model.setPluginCounter(QivletUserCenterContentModel::pluginCounterOf(runtime));
    // Setting the counter counts nothing yet; the figure is filled after `appear`, and not
    // necessarily at once, hence the wait.
    EXPECT_EQ(model.installedPluginCount(), 0);
    model.appear();
    EXPECT_TRUE(waitForEvents([&] { return model.installedPluginCount() == 4; }, 10s));
    // Four plugins are installed, yet the shelf reads 3: it does not follow the installed figure.
    EXPECT_EQ(model.shelfPluginCount(), 3);

    bool stopped = false;
    runtime.stop([&] { stopped = true; });
    // Stopping is waited for as well, since its callback writes to the local `stopped`.
    EXPECT_TRUE(waitForEvents([&] {
        f.scheduler.advance(100ms);
        return stopped;
    }, 20s));
}

TEST(CommunityCards, EachLinkAsksForThePluginMarketOnItsSection)
{
    NotificationCenter center;
    QStringList posted;
    // The number of entries is recorded too, so anything posted beside the section would show as a
    // figure other than 1.
    QObject::connect(&center, &NotificationCenter::posted, [&](const QString& name, const QVariantMap& info) {
        posted << name + " " + info.value("pluginMarketSection").toString() + " " + QString::number(info.size());
    });
    // The router's centre is shared by the whole process and this one is local, so it is unset
    // again before the test returns.
    StudioNavigationRouter::setCenter(&center);
    AccountPageFixture f;
    QivletUserCenterContentModel model{f.account.get(), *f.optimizer, f.scheduler};
    QStringList titles;
    for (const QVariant& link : model.communityLinks()) {
        titles << link.toMap().value("title").toString() + " " + link.toMap().value("symbol").toString();
        model.openPluginMarket(link.toMap().value("section").toString());
    }
    // The fourth call, with a made-up section name, against three expected posts: comparing the
    // whole list shows an extra post as well as a missing one.
    model.openPluginMarket("elsewhere");
    StudioNavigationRouter::setCenter(nullptr);
    EXPECT_EQ(titles, (QStringList{"开源市场 bag", "我的插件 puzzlepiece.extension", "开发与贡献 hammer"}));
    EXPECT_EQ(posted, (QStringList{"lab.morvu.qivletconfig.openPluginMarket store 1", "lab.morvu.qivletconfig.openPluginMarket mine 1",
                                   "lab.morvu.qivletconfig.openPluginMarket store 1"}));
}
