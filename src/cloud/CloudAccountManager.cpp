#include "cloud/CloudAccountManager.h"

#include "cloud/CloudCleanupSession.h"
#include "cloud/CloudProfile.h"
#include "cloud/CloudReply.h"
#include "foundation/UserDefaults.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"

namespace {

QPointer<CloudAccountManager> g_shared;

const QString kRememberKey = QStringLiteral("lab.morvu.qivletconfig.cloud.remember");
const QString kPhoneKey = QStringLiteral("lab.morvu.qivletconfig.cloud.phone");
// Where an earlier version kept the secrets in the clear.
const QString kLegacyTokenKey = QStringLiteral("lab.morvu.qivletconfig.cloud.accessToken");
const QString kLegacyPasswordKey = QStringLiteral("lab.morvu.qivletconfig.cloud.password");

const QString kSignedOut = QStringLiteral("尚未登录。");
const QString kWaitingForProfile = QStringLiteral("已登录，等待刷新用户信息。");

// The digits of a text, in order (any script's decimal digits).
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

}  // namespace

CloudAccountManager::CloudAccountManager(SecretStore& secrets, UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_secrets(secrets), m_defaults(defaults), m_statusMessage(kSignedOut)
{
    g_shared = this;
    QPointer<CloudAccountManager> self(this);
    m_secrets.whenReady([self] {
        if (self)
            self->start();
    });
}

CloudAccountManager::~CloudAccountManager() = default;

CloudAccountManager* CloudAccountManager::shared() { return g_shared.data(); }

void CloudAccountManager::start()
{
    if (isStarted())
        return;
    moveLegacySecret(kLegacyTokenKey, SecretKeys::cloudAccessToken());
    moveLegacySecret(kLegacyPasswordKey, SecretKeys::cloudPassword());
    setRememberPassword(m_defaults.boolValue(kRememberKey).value_or(false));
    setPhone(m_defaults.string(kPhoneKey).value_or(QString()));
    if (m_rememberPassword)
        setPassword(m_secrets.value(SecretKeys::cloudPassword()));
    setLoggedIn(!accessToken().isEmpty());
    if (m_isLoggedIn)
        setStatusMessage(kWaitingForProfile);
    m_started.release();
    emit started();
}

void CloudAccountManager::whenStarted(std::function<void()> step) { m_started.runOrKeep(std::move(step)); }

void CloudAccountManager::moveLegacySecret(const QString& legacyKey, const QString& secretKey)
{
    const std::optional<QString> legacy = m_defaults.string(legacyKey);
    if (!legacy)
        return;
    if (legacy->isEmpty() || !m_secrets.value(secretKey).isEmpty()) {
        // Nothing to move, or the item already stored wins.
        m_defaults.remove(legacyKey);
        return;
    }
    // The old entry leaves the user defaults only once the service holds it;
    // without a service it stays and serves this run from memory.
    QPointer<UserDefaults> defaults(&m_defaults);
    m_secrets.setValue(secretKey, *legacy, [defaults, legacyKey](bool persisted) {
        if (persisted && defaults)
            defaults->remove(legacyKey);
    });
}

QString CloudAccountManager::accessToken() const { return m_secrets.value(SecretKeys::cloudAccessToken()); }

void CloudAccountManager::storeSecret(const QString& key, const QString& value)
{
    QPointer<CloudAccountManager> self(this);
    m_secrets.setValue(key, value, [self](bool persisted) {
        if (!persisted && self)
            self->reportSessionOnly();
    });
}

void CloudAccountManager::reportSessionOnly()
{
    if (m_sessionOnlyReported)
        return;
    m_sessionOnlyReported = true;
    setAlertMessage(QString::fromUtf8(kSessionOnlyAlert));
}

void CloudAccountManager::saveLogin(const QString& token, const QJsonObject& authData)
{
    whenStarted([this, token, authData] {
        storeSecret(SecretKeys::cloudAccessToken(), token);
        m_defaults.setBool(kRememberKey, m_rememberPassword);
        m_defaults.setString(kPhoneKey, m_phone.trimmed());
        // The login supersedes whatever an earlier version left in the clear.
        m_defaults.remove(kLegacyTokenKey);
        m_defaults.remove(kLegacyPasswordKey);
        // Without the secret service no password is remembered, not even in memory.
        if (m_rememberPassword && m_secrets.isAvailable())
            storeSecret(SecretKeys::cloudPassword(), m_password);
        else
            m_secrets.remove(SecretKeys::cloudPassword());
        if (m_cleanup)
            m_cleanup->patchCloudToken(token);
        seedLocalProfile(token, authData);
        setLoggedIn(true);
    });
}

void CloudAccountManager::seedLocalProfile(const QString& token, const QJsonObject& authData)
{
    QJsonObject profile = CloudProfile::seeded(authData, token, m_phone);
    setProfile(profile);
    if (m_cleanup)
        m_cleanup->setUserProfile(profile);
}

QJsonObject CloudAccountManager::normalizedProfile(const QJsonObject& reply) const
{
    return CloudProfile::normalized(reply, accessToken());
}

std::optional<QString> CloudAccountManager::jwtExpirationString(const QString& token)
{
    return CloudProfile::jwtExpirationString(token);
}

void CloudAccountManager::applyProfile(const QJsonObject& payload)
{
    whenStarted([this, payload] {
        const QJsonObject profile = normalizedProfile(payload);
        setProfile(profile);
        setLoggedIn(true);
        if (m_cleanup) {
            m_cleanup->patchCloudToken(accessToken());
            m_cleanup->setUserProfile(profile);
        }
    });
}

void CloudAccountManager::forgetToken()
{
    m_secrets.remove(SecretKeys::cloudAccessToken());
    // A token that only an earlier version's entry held must not sign in again.
    m_defaults.remove(kLegacyTokenKey);
}

void CloudAccountManager::logout()
{
    whenStarted([this] {
        forgetToken();
        if (m_cleanup)
            m_cleanup->clearSessionKeepToggle();
        setProfile(std::nullopt);
        setLoggedIn(false);
        setStatusMessage(QStringLiteral("已退出登录。"));
    });
}

void CloudAccountManager::prepareForRelogin()
{
    whenStarted([this] {
        forgetToken();
        setProfile(std::nullopt);
        setLoggedIn(false);
        setStatusMessage(QStringLiteral("请输入账号密码重新登录。"));
    });
}

QString CloudAccountManager::validUntilDisplay() const
{
    if (!m_profile)
        return m_isLoggedIn ? QStringLiteral("账户正常") : QString();
    const QString until = CloudReply::stringValue(m_profile->value(QLatin1String("token_valid_until")));
    return until.isEmpty() ? QStringLiteral("有效期：无") : QStringLiteral("有效期至 ") + until;
}

QString CloudAccountManager::maskedPhoneDisplay() const
{
    const QJsonValue profilePhone = m_profile ? m_profile->value(QLatin1String("phone")) : QJsonValue();
    const QString raw = profilePhone.isString() && !profilePhone.toString().isEmpty() ? profilePhone.toString()
                                                                                       : m_phone;
    const QString digits = digitsOf(raw);
    if (digits.size() < 7)
        return raw;
    return digits.left(3) + QStringLiteral("****") + digits.right(4);
}

QString CloudAccountManager::phoneDisplay() const
{
    const QString shown = m_profile ? CloudReply::stringValue(m_profile->value(QLatin1String("phone"))) : QString();
    if (!shown.isEmpty())
        return shown;
    const QString masked = maskedPhoneDisplay();
    return masked.isEmpty() ? m_phone : masked;
}

QString CloudAccountManager::sidebarTitle() const
{
    if (!m_isLoggedIn)
        return QStringLiteral("Qivlet 用户");
    const QString masked = maskedPhoneDisplay();
    return masked.isEmpty() ? QStringLiteral("已登录") : masked;
}

QString CloudAccountManager::avatarInitial() const
{
    const QString digits = digitsOf(m_phone);
    return digits.isEmpty() ? QStringLiteral("Q") : digits.right(1);
}

QString CloudAccountManager::quotaText(const QString& period) const
{
    if (!m_profile)
        return QStringLiteral("暂无");
    const qint64 used = CloudReply::intValue(m_profile->value(QStringLiteral("used_") + period));
    const qint64 limit = CloudReply::intValue(m_profile->value(QStringLiteral("limit_") + period));
    if (limit >= 1)
        return QString::number(used) + QStringLiteral(" / ") + QString::number(limit);
    if (used >= 1)
        return QStringLiteral("已用 ") + QString::number(used) + QStringLiteral(" · 无上限");
    return QStringLiteral("暂无");
}

void CloudAccountManager::setPhone(const QString& phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    emit phoneChanged();
    emit displayChanged();
}

void CloudAccountManager::setPassword(const QString& password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void CloudAccountManager::setRememberPassword(bool remember)
{
    if (m_rememberPassword == remember)
        return;
    m_rememberPassword = remember;
    emit rememberPasswordChanged();
}

void CloudAccountManager::setCouponCode(const QString& code)
{
    if (m_couponCode == code)
        return;
    m_couponCode = code;
    emit couponCodeChanged();
}

void CloudAccountManager::setBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    emit isBusyChanged();
}

void CloudAccountManager::setLoggedIn(bool loggedIn)
{
    if (m_isLoggedIn == loggedIn)
        return;
    m_isLoggedIn = loggedIn;
    emit isLoggedInChanged();
    emit displayChanged();
}

void CloudAccountManager::setProfile(std::optional<QJsonObject> profile)
{
    if (m_profile == profile)
        return;
    m_profile = std::move(profile);
    emit profileChanged();
    emit displayChanged();
}

QVariantMap CloudAccountManager::profileMap() const { return m_profile ? m_profile->toVariantMap() : QVariantMap(); }

void CloudAccountManager::setStatusMessage(const QString& message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    emit statusMessageChanged();
}

void CloudAccountManager::setAlertMessage(std::optional<QString> message)
{
    if (m_alertMessage == message)
        return;
    m_alertMessage = std::move(message);
    emit alertMessageChanged();
}

QVariant CloudAccountManager::alertMessageValue() const
{
    return m_alertMessage ? QVariant(*m_alertMessage) : QVariant();
}

void CloudAccountManager::setAlertMessageValue(const QVariant& value)
{
    setAlertMessage(value.isNull() || !value.isValid() ? std::nullopt : std::optional<QString>(value.toString()));
}
