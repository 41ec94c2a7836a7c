/*
 * Translates the state of a cloud account and a text clean-up client into values and lists that
 * QML can bind to, and passes the page's actions back to them. Account data is not copied: getters
 * read it on demand, and the constructor relays the sources' signals so that bindings read again.
 * What the model stores itself is view state such as focus, hover, open panels and the plug-in
 * count. appear() starts a showing and leads either to a profile refresh or to a delayed focus on
 * the phone field.
 */
#include "app/usercenter/QivletUserCenterContentModel.h"

#include "app/pluginmarket/QivletInstalledPluginsStore.h"
#include "app/pluginmarket/QivletPluginMarketCatalog.h"
#include "navigation/StudioNavigationRouter.h"
#include "platform/Clipboard.h"
#include "plugins/PluginRuntime.h"

#include <QVariantMap>

#include <algorithm>
#include <tuple>

namespace {

// A null title or subtitle leaves its key out of the map instead of storing an empty text, so QML
// can tell that the card has none. Titles go through UTF-8 because they hold Chinese text; ids are
// plain ASCII.
QVariantMap card(const char* id, const char* title = nullptr, const char* subtitle = nullptr)
{
    QVariantMap entry{{QStringLiteral("card"), QString::fromLatin1(id)}};
    if (title)
        entry.insert(QStringLiteral("title"), QString::fromUtf8(title));
    if (subtitle)
        entry.insert(QStringLiteral("subtitle"), QString::fromUtf8(subtitle));
    return entry;
}

// What the plan tiles and the order block say of each plan.
struct PlanTexts {
    CloudRechargePlan plan;
    QString title;
    QString validity;
};

const PlanTexts& textsOf(CloudRechargePlan plan)
{
    // Static because callers receive a reference into the table, which has to outlive the call.
    static const PlanTexts texts[] = {
        {CloudRechargePlan::monthly, QStringLiteral("按月订阅"), QStringLiteral("30 天")},
        {CloudRechargePlan::quarterly, QStringLiteral("按季订阅"), QStringLiteral("90 天")},
        {CloudRechargePlan::yearly, QStringLiteral("按年订阅"), QStringLiteral("365 天")},
    };
    for (const PlanTexts& entry : texts) {
        if (entry.plan == plan)
            return entry;
    }
    // A plan without a row here gets the monthly texts, so a new plan needs its own row to be
    // shown correctly.
    return texts[0];
}

}  // namespace

QivletUserCenterContentModel::QivletUserCenterContentModel(QObject* parent)
    : QivletUserCenterContentModel(CloudAccountManager::shared(), QivTypeTextOptimizer::shared(), Scheduler::standard(),
                                   parent)
{
    // Set in this constructor only. A model built with the other one has no counter, and its
    // plug-in count stays 0 until setPluginCounter() supplies one and the page appears.
    m_pluginCounter = pluginCounterOf(PluginRuntime::shared());
}

QivletUserCenterContentModel::QivletUserCenterContentModel(CloudAccountManager* account, QivTypeTextOptimizer& optimizer,
                                                           Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_account(account), m_optimizer(optimizer), m_focusTimer(scheduler)
{
    // The clean-up client is connected before the account check, so its switch follows the client
    // even on a page without an account.
    connect(&m_optimizer, &QivTypeTextOptimizer::isEnabledChanged, this, &QivletUserCenterContentModel::cleanupChanged);
    for (auto signal : {&QivTypeTextOptimizer::statusMessageChanged, &QivTypeTextOptimizer::lastQuotaSummaryChanged,
                        &QivTypeTextOptimizer::lastFailureChanged})
        connect(&m_optimizer, signal, this, &QivletUserCenterContentModel::cleanupChanged);
    if (!m_account)
        return;
    // One signal for many properties: a change of any of these makes QML read all values that
    // notify with accountChanged again. A new getter that depends on other account state needs its
    // signal added here, or its binding goes stale.
    for (auto signal : {&CloudAccountManager::isLoggedInChanged, &CloudAccountManager::isBusyChanged,
                        &CloudAccountManager::displayChanged, &CloudAccountManager::profileChanged})
        connect(m_account, signal, this, &QivletUserCenterContentModel::accountChanged);
    for (auto signal : {&CloudAccountManager::phoneChanged, &CloudAccountManager::passwordChanged,
                        &CloudAccountManager::rememberPasswordChanged})
        connect(m_account, signal, this, &QivletUserCenterContentModel::formChanged);
    connect(m_account, &CloudAccountManager::statusMessageChanged, this,
            &QivletUserCenterContentModel::statusMessageChanged);
    // The clean-up subtitle and lines, and the list of cards, depend on the login as well, so the
    // same account signal is relayed to their own notifiers too.
    connect(m_account, &CloudAccountManager::isLoggedInChanged, this, &QivletUserCenterContentModel::cleanupChanged);
    connect(m_account, &CloudAccountManager::isLoggedInChanged, this, &QivletUserCenterContentModel::cardsChanged);
    connect(m_account, &CloudAccountManager::alertMessageChanged, this, &QivletUserCenterContentModel::alertChanged);
    connect(m_account, &CloudAccountManager::couponCodeChanged, this, &QivletUserCenterContentModel::couponCodeChanged);
    connect(m_account, &CloudAccountManager::paymentOrderChanged, this,
            &QivletUserCenterContentModel::paymentOrderChanged);
}

QivletUserCenterContentModel::~QivletUserCenterContentModel() = default;

void QivletUserCenterContentModel::setShowsHero(bool shows)
{
    if (shows == m_showsHero)
        return;
    // The hero is one of the cards in the stacked layout, so both the flag and the list are
    // announced, after the new value is stored.
    m_showsHero = shows;
    emit layoutChanged();
    emit cardsChanged();
}

void QivletUserCenterContentModel::setLayoutStyle(const QString& style)
{
    const bool reference = style == QLatin1String("referenceRows");
    // Leaves early for an unknown style as well as for the current one. With "stackedCards" in
    // force, "other" and "stackedCards" both change nothing and emit nothing.
    if ((!reference && style != QLatin1String("stackedCards")) || reference == m_referenceRows)
        return;
    m_referenceRows = reference;
    emit layoutChanged();
    emit cardsChanged();
}

// The account is held by a QPointer, so once it is destroyed this turns false and the page falls
// back to its signed-out look.
bool QivletUserCenterContentModel::isLoggedIn() const { return m_account && m_account->isLoggedIn(); }

bool QivletUserCenterContentModel::isBusy() const { return m_account && m_account->isBusy(); }

QVariantList QivletUserCenterContentModel::cards() const
{
    // Read once so that the whole list is built for one login state.
    const bool signedIn = isLoggedIn();
    if (m_referenceRows) {
        // The community cards come first in this layout whatever the login, and the hero flag has
        // no effect here. Signed in, the list has five cards: the three community ones, membership
        // and signOut.
        QVariantList list{card("communityIdentity"), card("communityStats", "社区摘要"), card("communityLinks", "社区入口")};
        if (signedIn)
            list << card("membership", "会员与额度", "订阅、礼品卡与云端整理") << card("signOut", "退出");
        else
            list << card("login", "登录") << card("qivType", "QivType");
        return list;
    }
    QVariantList list;
    // The hero adds to the stacked list without replacing anything: signed out with it shown gives
    // hero, login, qivType.
    if (m_showsHero)
        list << card("hero");
    if (signedIn)
        list << card("profile", "账户") << card("qivType", "QivType") << card("billing", "订阅与充值")
             << card("coupon", "免费券");
    else
        list << card("login", "登录") << card("qivType", "QivType");
    return list;
}

QString QivletUserCenterContentModel::heroTitle() const
{
    // isLoggedIn() is true only with an account, so the pointer is not null in this branch.
    return isLoggedIn() ? m_account->sidebarTitle() : QStringLiteral("加入开源社区");
}

QString QivletUserCenterContentModel::heroSubtitle() const
{
    return isLoggedIn() ? QStringLiteral("参与 Qivlet 开源插件生态") : QStringLiteral("登录后同步额度；插件市场随时可逛");
}

QString QivletUserCenterContentModel::heroStatus() const
{
    // Checked first so that a running request shows the spinner in place of the badge, even while
    // signed in.
    if (isBusy())
        return QStringLiteral("busy");
    return isLoggedIn() ? QStringLiteral("badge") : QString();
}

bool QivletUserCenterContentModel::showsAlert() const { return m_account && m_account->alertMessage().has_value(); }

QString QivletUserCenterContentModel::alertText() const
{
    // No account and no pending message both give an empty text; showsAlert() is what tells
    // whether an alert is open.
    return m_account ? m_account->alertMessage().value_or(QString()) : QString();
}

QString QivletUserCenterContentModel::alertTitle() { return QStringLiteral("云端账号"); }

void QivletUserCenterContentModel::setFocusedLoginField(const QString& field)
{
    // Names other than the two fields are dropped, except the empty text, which clears the focus.
    // Repeating the current name emits nothing, which is why switchAccount() has its own way to
    // ask again.
    if (field == m_focusedLoginField
        || !(field.isEmpty() || field == QLatin1String("phone") || field == QLatin1String("password")))
        return;
    m_focusedLoginField = field;
    emit focusedLoginFieldChanged();
}

void QivletUserCenterContentModel::setHoveredPlan(const QString& plan)
{
    // The text must parse as a plan or be empty, so a mistyped name from QML leaves the current
    // hover as it is.
    if (plan == m_hoveredPlan || !(plan.isEmpty() || CloudRechargePlans::fromRawValue(plan)))
        return;
    m_hoveredPlan = plan;
    emit viewStateChanged();
}

void QivletUserCenterContentModel::setShowsUpgradePanel(bool shows)
{
    if (shows == m_showsUpgradePanel)
        return;
    m_showsUpgradePanel = shows;
    emit viewStateChanged();
}

void QivletUserCenterContentModel::setShowsGiftPanel(bool shows)
{
    if (shows == m_showsGiftPanel)
        return;
    m_showsGiftPanel = shows;
    emit viewStateChanged();
}

void QivletUserCenterContentModel::setShowMembership(bool shows)
{
    if (shows == m_showMembership)
        return;
    m_showMembership = shows;
    emit viewStateChanged();
}

void QivletUserCenterContentModel::setInstalledPluginCount(int count)
{
    if (count == m_installedPluginCount)
        return;
    m_installedPluginCount = count;
    emit viewStateChanged();
}

void QivletUserCenterContentModel::refreshCommunityStats()
{
    if (!m_pluginCounter)
        return;
    // Each showing counts anew; the count that arrives last is the one shown.
    m_pluginCounter([self = QPointer<QivletUserCenterContentModel>(this)](int count) {
        if (self)
            self->setInstalledPluginCount(count);
    });
}

void QivletUserCenterContentModel::appear()
{
    refreshCommunityStats();
    m_optimizer.reload();
    // Watching begins before the wait for the account, so input made during that wait also counts
    // and keeps the later focus from interrupting the user.
    m_inputSinceShowing.start();
    // Shared by both paths below. It must not run before the account has started, because a stored
    // login would still look signed out and the phone field would be given focus.
    const auto signInOrFocus = [this] {
        if (isLoggedIn()) {
            // No focus will be moved for a signed-in user, so there is nothing left to watch for.
            m_inputSinceShowing.stop();
            m_account->refreshProfile(true);
            return;
        }
        m_focusTimer.startSingleShot(kLoginFocusDelay, [this] {
            // Watching ends whether or not focus is given. The answer is read after the stop, so
            // this relies on the watch keeping what it has seen.
            m_inputSinceShowing.stop();
            if (!m_inputSinceShowing.hasSeenInput())
                setFocusedLoginField(QStringLiteral("phone"));
        });
    };
    // Without an account there is no start to wait for; the page takes the signed-out path and
    // still offers the phone field.
    if (!m_account) {
        signInOrFocus();
        return;
    }
    // Whether a login is stored is known once the account has read its secrets.
    m_account->whenStarted([self = QPointer<QivletUserCenterContentModel>(this), signInOrFocus] {
        // The step captures a plain `this`, so it may run only while the page exists; this check
        // is what ensures that.
        if (self)
            signInOrFocus();
    });
}

void QivletUserCenterContentModel::dismissAlert()
{
    // Writes only when a message is set, so closing an alert that is already gone leaves the
    // account untouched. The page itself hears of the change through the account's signal.
    if (m_account && m_account->alertMessage())
        m_account->setAlertMessage(std::nullopt);
}

void QivletUserCenterContentModel::logout()
{
    if (m_account)
        m_account->logout();
}

QString QivletUserCenterContentModel::phone() const { return m_account ? m_account->phone() : QString(); }

// Nothing is stored or emitted here: the account keeps the text, and its phoneChanged comes back
// as formChanged. Without an account the typed text is dropped. The password and remember setters
// work the same way.
void QivletUserCenterContentModel::setPhone(const QString& phone)
{
    if (m_account)
        m_account->setPhone(phone);
}

QString QivletUserCenterContentModel::password() const { return m_account ? m_account->password() : QString(); }

void QivletUserCenterContentModel::setPassword(const QString& password)
{
    if (m_account)
        m_account->setPassword(password);
}

bool QivletUserCenterContentModel::rememberPassword() const { return m_account && m_account->rememberPassword(); }

void QivletUserCenterContentModel::setRememberPassword(bool remember)
{
    if (m_account)
        m_account->setRememberPassword(remember);
}

QString QivletUserCenterContentModel::statusMessage() const
{
    return m_account ? m_account->statusMessage() : QString();
}

QString QivletUserCenterContentModel::avatarInitial() const
{
    // The letter stands in only when there is no account; otherwise the account chooses the
    // initial.
    return m_account ? m_account->avatarInitial() : QStringLiteral("Q");
}

QString QivletUserCenterContentModel::profileTitle() const
{
    const QString phone = m_account ? m_account->phoneDisplay() : QString();
    // An empty text from the account counts as no phone, so the card's first line is not left
    // blank; profileSubtitle() treats the validity alike.
    return phone.isEmpty() ? QStringLiteral("已登录") : phone;
}

QString QivletUserCenterContentModel::profileSubtitle() const
{
    const QString validity = m_account ? m_account->validUntilDisplay() : QString();
    return validity.isEmpty() ? QStringLiteral("账户正常") : validity;
}

QVariantList QivletUserCenterContentModel::quotaMetrics() const
{
    QVariantList metrics;
    // The first pair fixes the element type that the braced ones after it take. The label is
    // shown, while the second text is the period name handed to the account, so the two must stay
    // matched.
    for (const auto& [label, period] : {std::pair{"每日", "daily"}, {"每周", "weekly"}, {"每月", "monthly"}})
        metrics << QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)},
                               {QStringLiteral("value"), m_account ? m_account->quotaText(QString::fromLatin1(period))
                                                                   : QStringLiteral("暂无")}};
    return metrics;
}

QString QivletUserCenterContentModel::cleanupSubtitle() const
{
    return isLoggedIn() ? QStringLiteral("转写完成后经云端整理再粘贴；失败时回退原文。")
                        : QStringLiteral("登录后可开启云端整理。");
}

QVariantList QivletUserCenterContentModel::cleanupLines() const
{
    // The static helper gets everything as arguments, so the choice of lines can be worked out
    // without an account or a client.
    return cleanupLinesFor(isLoggedIn(), m_optimizer.statusMessage(), m_optimizer.lastQuotaSummary(),
                           m_optimizer.lastFailure());
}

QVariantList QivletUserCenterContentModel::cleanupLinesFor(bool signedIn, const QString& status, const QString& quota,
                                                           const QString& lastFailure)
{
    // The order is fixed as status, failure, quota, and each line is left out when its text is
    // empty. With status "ready", failure "timeout" and no quota the result is two lines; signed
    // out it is none, whatever the texts.
    QVariantList lines;
    if (!signedIn)
        return lines;
    if (!status.isEmpty())
        lines << QVariantMap{{QStringLiteral("kind"), QStringLiteral("status")}, {QStringLiteral("text"), status}};
    // The state line says how it is set up; this says how the last one went.
    if (!lastFailure.isEmpty() && lastFailure != status)
        lines << QVariantMap{{QStringLiteral("kind"), QStringLiteral("failure")},
                             {QStringLiteral("text"), QStringLiteral("最近一次整理没有成功：") + lastFailure}};
    if (!quota.isEmpty())
        lines << QVariantMap{{QStringLiteral("kind"), QStringLiteral("quota")}, {QStringLiteral("text"), quota}};
    return lines;
}

void QivletUserCenterContentModel::login()
{
    if (m_account)
        m_account->login();
}

void QivletUserCenterContentModel::registerAccount()
{
    if (m_account)
        m_account->registerAccount();
}

// Moves the focus only; the phone text is not checked at this point.
void QivletUserCenterContentModel::submitPhone() { setFocusedLoginField(QStringLiteral("password")); }

void QivletUserCenterContentModel::submitPassword()
{
    // The "登录" button is disabled while a request runs; its return key is too.
    if (!isBusy())
        login();
}

void QivletUserCenterContentModel::refreshProfile()
{
    if (m_account)
        m_account->refreshProfile(true);
}

void QivletUserCenterContentModel::switchAccount()
{
    // Done before the focus request, so that the account has been prepared for a new login when
    // the field is asked to take focus.
    if (m_account)
        m_account->prepareForRelogin();
    // Asked again even when the phone field was the last one named: the field
    // shown now is a new one.
    if (m_focusedLoginField == QLatin1String("phone"))
        emit focusedLoginFieldChanged();
    else
        setFocusedLoginField(QStringLiteral("phone"));
}

void QivletUserCenterContentModel::setCleanupEnabled(bool enabled)
{
    // Only turning on needs a login; turning off goes through to the client even when signed out.
    if (enabled && !isLoggedIn()) {
        if (m_account)
            m_account->setAlertMessage(QStringLiteral("请先登录后再开启 QivType 云端整理。"));
        // The client's state has not changed, but the switch in the view has already moved. The
        // signal makes its binding read cleanupEnabled again and return to the old position.
        emit cleanupChanged();
        return;
    }
    m_optimizer.setEnabled(enabled);
}

QString QivletUserCenterContentModel::subscriptionStatusFor(const QString& validUntil)
{
    // "有效期：无" (no validity) and the empty text of a signed-out account.
    return validUntil.isEmpty() || validUntil.contains(QChar(u'无')) ? QStringLiteral("Free") : validUntil;
}

QString QivletUserCenterContentModel::subscriptionStatusText() const
{
    // A missing account passes an empty text, which reads as "Free", the same as an account
    // without a validity.
    return subscriptionStatusFor(m_account ? m_account->validUntilDisplay() : QString());
}

void QivletUserCenterContentModel::toggleUpgradePanel()
{
    // The panel flips first and the new value decides the rest: opening folds the gift panel,
    // closing leaves it alone. The exclusion lives in the two toggles, not in the setters, so
    // setting both properties directly can leave both panels open.
    setShowsUpgradePanel(!m_showsUpgradePanel);
    if (m_showsUpgradePanel)
        setShowsGiftPanel(false);
}

void QivletUserCenterContentModel::toggleGiftPanel()
{
    setShowsGiftPanel(!m_showsGiftPanel);
    if (m_showsGiftPanel)
        setShowsUpgradePanel(false);
}

QString QivletUserCenterContentModel::couponCode() const { return m_account ? m_account->couponCode() : QString(); }

// Goes to the account as it is, and the view learns of the change through the account's
// couponCodeChanged.
void QivletUserCenterContentModel::setCouponCode(const QString& code)
{
    if (m_account)
        m_account->setCouponCode(code);
}

void QivletUserCenterContentModel::redeemCoupon()
{
    if (m_account)
        m_account->redeemCoupon();
}

QString QivletUserCenterContentModel::planTitle(CloudRechargePlan plan) { return textsOf(plan).title; }

QString QivletUserCenterContentModel::planValidity(CloudRechargePlan plan) { return textsOf(plan).validity; }

QVariantList QivletUserCenterContentModel::planTiles() const
{
    QVariantList tiles;
    // The order of allCases() is the order of the tiles. Each tile carries the plan's raw value,
    // which QML hands back to planEntered(), planExited() and createOrder().
    for (const CloudRechargePlan plan : CloudRechargePlans::allCases())
        tiles << QVariantMap{{QStringLiteral("plan"), CloudRechargePlans::rawValue(plan)},
                             {QStringLiteral("title"), planTitle(plan)},
                             {QStringLiteral("priceText"), m_account ? m_account->priceText(plan) : QString()},
                             {QStringLiteral("validity"), planValidity(plan)}};
    return tiles;
}

void QivletUserCenterContentModel::planEntered(const QString& plan) { setHoveredPlan(plan); }

void QivletUserCenterContentModel::planExited(const QString& plan)
{
    // The pointer may have entered the next tile before this one's leave arrives.
    if (plan == m_hoveredPlan)
        setHoveredPlan(QString());
}

void QivletUserCenterContentModel::createOrder(const QString& plan)
{
    if (m_account)
        m_account->createWechatOrder(plan);
}

QString QivletUserCenterContentModel::amountText(qint64 amountFen)
{
    // asprintf ignores the locale: always a point before the fen.
    return QString::asprintf("%.2f 元", double(std::max<qint64>(amountFen, 0)) / 100.0);
}

// The order getters below ask this before they dereference the order, which covers both a missing
// account and a missing order.
bool QivletUserCenterContentModel::hasPaymentOrder() const { return m_account && m_account->paymentOrder(); }

QString QivletUserCenterContentModel::paymentOrderTitle() const
{
    if (!hasPaymentOrder())
        return {};
    const CloudPaymentOrder& order = *m_account->paymentOrder();
    // A monthly plan at 990 fen reads "按月订阅 · 9.90 元".
    return planTitle(order.plan) + QStringLiteral(" · ") + amountText(order.amountFen);
}

QString QivletUserCenterContentModel::paymentOrderNumber() const
{
    return hasPaymentOrder() ? QStringLiteral("订单 ") + m_account->paymentOrder()->outTradeNo : QString();
}

QString QivletUserCenterContentModel::paymentOrderStatus() const
{
    return hasPaymentOrder() ? QStringLiteral("状态 ") + m_account->paymentOrder()->status : QString();
}

QString QivletUserCenterContentModel::paymentLink() const
{
    if (!hasPaymentOrder())
        return {};
    const CloudPaymentOrder& order = *m_account->paymentOrder();
    // One choice for both uses: the QR code and the copied text come from this getter, so they
    // cannot name different links for the same order.
    return order.codeURL.isEmpty() ? order.h5URL : order.codeURL;
}

void QivletUserCenterContentModel::copyPaymentLink()
{
    if (!hasPaymentOrder())
        return;
    // An injected clipboard is kept as a plain pointer and used here, so it has to outlive its use
    // by this model.
    Clipboard& clipboard = m_clipboard ? *m_clipboard : Clipboard::system();
    clipboard.clearAll();
    clipboard.setText(paymentLink());
}

void QivletUserCenterContentModel::refreshPaymentOrder()
{
    if (m_account)
        m_account->refreshCurrentPaymentOrder();
}

void QivletUserCenterContentModel::closePaymentOrder()
{
    if (!m_account)
        return;
    // Forgotten here only: the service is not told, and the order's poll ends.
    m_account->clearPaymentOrder();
    // Written after the order is cleared, so this message follows anything the clearing itself may
    // report.
    m_account->setStatusMessage(QStringLiteral("已关闭支付订单。"));
}

QString QivletUserCenterContentModel::communityDisplayName() const
{
    // The same texts as heroTitle(), but kept apart for the community card; communityPhone()
    // compares against this one.
    return isLoggedIn() ? m_account->sidebarTitle() : QStringLiteral("加入开源社区");
}

QString QivletUserCenterContentModel::communityDescription() const
{
    return isLoggedIn() ? QStringLiteral("发现、安装并回馈开源插件；你的本机扩展与社区货架相连。")
                        : QStringLiteral("登录后同步会员额度；浏览开源市场、安装插件与贡献无需等待。");
}

QString QivletUserCenterContentModel::communityPhone() const
{
    // The masked number once: not again under the name that already shows it.
    const QString phone = isLoggedIn() ? m_account->phoneDisplay() : QString();
    // If the name is already the masked phone number, the second line is left empty. Signed out,
    // the phone is empty from the start, so the result is empty too.
    return phone == communityDisplayName() ? QString() : phone;
}

int QivletUserCenterContentModel::shelfPluginCount() { return int(QivletPluginMarketCatalog::items().size()); }

QVariantList QivletUserCenterContentModel::communityLinks()
{
    QVariantList links;
    // The first and third links both open the "store" section; their texts and symbols are what
    // differ. The section names must be ones that openPluginMarket() can parse.
    for (const auto& [title, detail, symbol, section] :
         {std::tuple{"开源市场", "浏览开发中与示例插件货架", "bag", "store"},
          {"我的插件", "本机已装列表与安装教程", "puzzlepiece.extension", "mine"},
          {"开发与贡献", "SDK 示例与回馈社区货架", "hammer", "store"}})
        links << QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)},
                             {QStringLiteral("detail"), QString::fromUtf8(detail)},
                             {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
                             {QStringLiteral("section"), QString::fromLatin1(section)}};
    return links;
}

void QivletUserCenterContentModel::openPluginMarket(const QString& section)
{
    // A section that does not parse opens nothing, so a misspelt link fails without a message.
    if (const auto value = RawValues::parse<QivletPluginMarketSection>(section))
        StudioNavigationRouter::openPluginMarket(*value);
}

QivletUserCenterContentModel::PluginCounter QivletUserCenterContentModel::pluginCounterOf(PluginRuntime& runtime)
{
    // The runtime is captured by reference, so it must outlive every copy of the returned counter.
    // `done` is moved into the inner callback because it is called after this function has handed
    // over to discover().
    return [&runtime](std::function<void(int)> done) {
        // Every plug-in the runtime lists counts, loaded or not, failed or not.
        QivletInstalledPluginsStore::discover(
            runtime, [done = std::move(done)](QivletInstalledPluginsStore::Discovery found) { done(int(found.plugins.size())); });
    };
}
