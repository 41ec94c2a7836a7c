#include "app/usercenter/QivletUserCenterContentModel.h"

#include "cloud/CloudRechargePlan.h"

#include <QVariantMap>

namespace {

QVariantMap card(const char* id, const char* title = nullptr, const char* subtitle = nullptr)
{
    QVariantMap entry{{QStringLiteral("card"), QString::fromLatin1(id)}};
    if (title)
        entry.insert(QStringLiteral("title"), QString::fromUtf8(title));
    if (subtitle)
        entry.insert(QStringLiteral("subtitle"), QString::fromUtf8(subtitle));
    return entry;
}

}  // namespace

QivletUserCenterContentModel::QivletUserCenterContentModel(QObject* parent)
    : QivletUserCenterContentModel(CloudAccountManager::shared(), QivTypeTextOptimizer::shared(), Scheduler::standard(),
                                   parent)
{
}

QivletUserCenterContentModel::QivletUserCenterContentModel(CloudAccountManager* account, QivTypeTextOptimizer& optimizer,
                                                           Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_account(account), m_optimizer(optimizer), m_focusTimer(scheduler)
{
    if (!m_account)
        return;
    for (auto signal : {&CloudAccountManager::isLoggedInChanged, &CloudAccountManager::isBusyChanged,
                        &CloudAccountManager::displayChanged})
        connect(m_account, signal, this, &QivletUserCenterContentModel::accountChanged);
    connect(m_account, &CloudAccountManager::isLoggedInChanged, this, &QivletUserCenterContentModel::cardsChanged);
    connect(m_account, &CloudAccountManager::alertMessageChanged, this, &QivletUserCenterContentModel::alertChanged);
}

QivletUserCenterContentModel::~QivletUserCenterContentModel() = default;

void QivletUserCenterContentModel::setShowsHero(bool shows)
{
    if (shows == m_showsHero)
        return;
    m_showsHero = shows;
    emit layoutChanged();
    emit cardsChanged();
}

void QivletUserCenterContentModel::setLayoutStyle(const QString& style)
{
    const bool reference = style == QLatin1String("referenceRows");
    if ((!reference && style != QLatin1String("stackedCards")) || reference == m_referenceRows)
        return;
    m_referenceRows = reference;
    emit layoutChanged();
    emit cardsChanged();
}

bool QivletUserCenterContentModel::isLoggedIn() const { return m_account && m_account->isLoggedIn(); }

bool QivletUserCenterContentModel::isBusy() const { return m_account && m_account->isBusy(); }

QVariantList QivletUserCenterContentModel::cards() const
{
    const bool signedIn = isLoggedIn();
    if (m_referenceRows) {
        QVariantList list{card("communityIdentity"), card("communityStats", "社区摘要"), card("communityLinks", "社区入口")};
        if (signedIn)
            list << card("membership", "会员与额度", "订阅、礼品卡与云端整理") << card("signOut", "退出");
        else
            list << card("login", "登录") << card("qivType", "QivType");
        return list;
    }
    QVariantList list;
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
    return isLoggedIn() ? m_account->sidebarTitle() : QStringLiteral("加入开源社区");
}

QString QivletUserCenterContentModel::heroSubtitle() const
{
    return isLoggedIn() ? QStringLiteral("参与 Qivlet 开源插件生态") : QStringLiteral("登录后同步额度；插件市场随时可逛");
}

QString QivletUserCenterContentModel::heroStatus() const
{
    if (isBusy())
        return QStringLiteral("busy");
    return isLoggedIn() ? QStringLiteral("badge") : QString();
}

bool QivletUserCenterContentModel::showsAlert() const { return m_account && m_account->alertMessage().has_value(); }

QString QivletUserCenterContentModel::alertText() const
{
    return m_account ? m_account->alertMessage().value_or(QString()) : QString();
}

QString QivletUserCenterContentModel::alertTitle() { return QStringLiteral("云端账号"); }

void QivletUserCenterContentModel::setFocusedLoginField(const QString& field)
{
    if (field == m_focusedLoginField
        || !(field.isEmpty() || field == QLatin1String("phone") || field == QLatin1String("password")))
        return;
    m_focusedLoginField = field;
    emit focusedLoginFieldChanged();
}

void QivletUserCenterContentModel::setHoveredPlan(const QString& plan)
{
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
    const auto signInOrFocus = [this] {
        if (isLoggedIn())
            m_account->refreshProfile(true);
        else
            m_focusTimer.startSingleShot(kLoginFocusDelay, [this] { setFocusedLoginField(QStringLiteral("phone")); });
    };
    if (!m_account) {
        signInOrFocus();
        return;
    }
    // Whether a login is stored is known once the account has read its secrets.
    m_account->whenStarted([self = QPointer<QivletUserCenterContentModel>(this), signInOrFocus] {
        if (self)
            signInOrFocus();
    });
}

void QivletUserCenterContentModel::dismissAlert()
{
    if (m_account && m_account->alertMessage())
        m_account->setAlertMessage(std::nullopt);
}

void QivletUserCenterContentModel::logout()
{
    if (m_account)
        m_account->logout();
}
