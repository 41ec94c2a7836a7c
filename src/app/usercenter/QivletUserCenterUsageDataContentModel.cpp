/*
 * Feeds the usage data page from two sources: the cloud account, for sign-in state and quota rows,
 * and the text optimizer, for the summary line. Values are read from these sources when asked for
 * and none are kept here. The sources' change signals are all relayed as one changed(), upon which
 * the view reads the properties again.
 */
#include "app/usercenter/QivletUserCenterUsageDataContentModel.h"

#include "cloud/CloudAccountManager.h"
#include "voice/QivTypeTextOptimizer.h"

#include <QVariantMap>

QivletUserCenterUsageDataContentModel::QivletUserCenterUsageDataContentModel(QObject* parent)
    : QivletUserCenterUsageDataContentModel(CloudAccountManager::shared(), QivTypeTextOptimizer::shared(), parent)
{
}

QivletUserCenterUsageDataContentModel::QivletUserCenterUsageDataContentModel(CloudAccountManager* account,
                                                                             QivTypeTextOptimizer& optimizer,
                                                                             QObject* parent)
    : QObject(parent), m_account(account), m_optimizer(optimizer)
{
    connect(&m_optimizer, &QivTypeTextOptimizer::lastQuotaSummaryChanged, this,
            &QivletUserCenterUsageDataContentModel::changed);
    // Without an account, changed() comes from the optimizer alone, and the getters fall back to
    // signed-out values.
    if (!m_account)
        return;
    // Both signals have the same pointer-to-member type, which lets one list hold them.
    for (auto signal : {&CloudAccountManager::isLoggedInChanged, &CloudAccountManager::profileChanged})
        connect(m_account, signal, this, &QivletUserCenterUsageDataContentModel::changed);
}

// m_account is a QPointer, so this also turns false once the account object is destroyed.
bool QivletUserCenterUsageDataContentModel::isLoggedIn() const { return m_account && m_account->isLoggedIn(); }

QVariantList QivletUserCenterUsageDataContentModel::quotaRows() const
{
    static const char* const periods[][2] = {{"每日", "daily"}, {"每周", "weekly"}, {"每月", "monthly"}};
    QVariantList rows;
    for (const auto& period : periods) {
        // The second string of the pair is the key handed to the account, the first is the title
        // shown; without an account all three rows remain, each reading "暂无".
        const QString value = m_account ? m_account->quotaText(QString::fromLatin1(period[1])) : QStringLiteral("暂无");
        rows.append(QVariantMap{{QStringLiteral("title"), QString::fromUtf8(period[0])}, {QStringLiteral("value"), value}});
    }
    return rows;
}

QString QivletUserCenterUsageDataContentModel::quotaSummary() const
{
    return quotaSummaryFor(isLoggedIn(), m_optimizer.lastQuotaSummary());
}

QString QivletUserCenterUsageDataContentModel::quotaSummaryFor(bool signedIn, const QString& summary)
{
    // A summary the optimizer still holds is hidden while signed out.
    return signedIn ? summary : QString();
}

QVariantList QivletUserCenterUsageDataContentModel::unavailableActions()
{
    const auto action = [](const QString& title, const QString& detail) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("detail"), detail}};
    };
    return {action(QStringLiteral("清除本地缓存"), QStringLiteral("清理临时文件与非必要缓存")),
            action(QStringLiteral("导出使用数据"), QStringLiteral("导出本机配置与诊断摘要"))};
}

void QivletUserCenterUsageDataContentModel::appear() { m_optimizer.reload(); }
