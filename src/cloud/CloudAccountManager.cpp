/*
 * Drives sign-in, profile refresh, coupon redemption and payment orders, and publishes the outcome
 * through setters that signal only on a real change. An operation waits for the start, raises the
 * running count, notes the current session number and sends its request through the requester. Its
 * reply handler lowers the count, drops the reply if the session has moved on, unwraps the payload
 * and then updates profile, order and messages. Sign-in leads on to a profile refresh, and a
 * created order to a timed poll that ends in another refresh once the payment succeeds. The token
 * must be stored before a profile is normalised or refreshed, because both read it back from the
 * secret store.
 */
#include "cloud/CloudAccountManager.h"

#include "cloud/CloudCleanupSession.h"
#include "cloud/CloudProfile.h"
#include "cloud/CloudPaymentStatus.h"
#include "cloud/CloudReply.h"
#include "cloud/CloudRequester.h"
#include "foundation/UserDefaults.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"

namespace {

// A QPointer clears itself when the object is destroyed, so shared() returns nullptr afterwards
// and not a dangling pointer. The instance constructed last is the one it returns.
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
    // Spaces, dashes and a leading plus are dropped, but the digits of a country code stay: "+86
    // 138-1234" gives "861381234".
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

// The first 3 and the last 4 of at least 7 digits around "****"; fewer, the text as it stands.
QString masked(const QString& raw)
{
    // Works on the digits alone, so separators never reach the masked text: "138 1234 5678" has 11
    // digits and becomes "138****5678", while "12-34" has 4 and is returned with its dash.
    const QString digits = digitsOf(raw);
    if (digits.size() < 7)
        return raw;
    return digits.left(3) + QStringLiteral("****") + digits.right(4);
}

}  // namespace

// The requester is given a function that reads the token, not a copy of it, because the token is
// not loaded yet at this point and changes with each login and logout.
CloudAccountManager::CloudAccountManager(SecretStore& secrets, UserDefaults& defaults, Scheduler& scheduler,
                                         QObject* parent)
    : QObject(parent),
      m_secrets(secrets),
      m_defaults(defaults),
      m_scheduler(scheduler),
      m_requester(new CloudRequester([this] { return accessToken(); }, scheduler, this)),
      m_statusMessage(kSignedOut)
{
    g_shared = this;
    // The secret store is owned elsewhere and may call back after this object is gone; the guarded
    // pointer turns such a late call into nothing.
    QPointer<CloudAccountManager> self(this);
    m_secrets.whenReady([self] {
        if (self)
            self->start();
    });
}

CloudAccountManager::~CloudAccountManager()
{
    // The timer callbacks hold a plain `this`, so a timer left running would fire into a destroyed
    // object. The set holds just the timers that have not fired yet.
    for (Scheduler::TimerId id : m_pollTimers)
        m_scheduler.cancel(id);
    // Requests still out end with the requester, before the members they would touch.
    delete m_requester;
}

CloudAccountManager* CloudAccountManager::shared() { return g_shared.data(); }

void CloudAccountManager::start()
{
    // A second start would load the stored values over what the user has typed since.
    if (isStarted())
        return;
    // Both moves come before the reads below, so that a secret found only in the old entries
    // already counts for the remembered password and the login state of this run.
    moveLegacySecret(kLegacyTokenKey, SecretKeys::cloudAccessToken());
    moveLegacySecret(kLegacyPasswordKey, SecretKeys::cloudPassword());
    setRememberPassword(m_defaults.boolValue(kRememberKey).value_or(false));
    setPhone(m_defaults.string(kPhoneKey).value_or(QString()));
    // The password goes into the form only when the remember flag is set, so the flag has to be
    // restored first.
    if (m_rememberPassword)
        setPassword(m_secrets.value(SecretKeys::cloudPassword()));
    // A stored token is enough to count as logged in; no request is sent here, so an expired token
    // shows up only at the next refresh.
    setLoggedIn(!accessToken().isEmpty());
    if (m_isLoggedIn)
        setStatusMessage(kWaitingForProfile);
    // Released last, so that the steps that waited see the phone, the password and the login state
    // already loaded. Slots on started() find isStarted() true.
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
    // The callback can come after the call has returned, so it holds a guarded pointer to the user
    // defaults and its own copy of the key.
    m_secrets.setValue(secretKey, *legacy, [defaults, legacyKey](bool persisted) {
        if (persisted && defaults)
            defaults->remove(legacyKey);
    });
}

QString CloudAccountManager::accessToken() const { return m_secrets.value(SecretKeys::cloudAccessToken()); }

// Stores a secret and, if it could not be persisted, tells the user once that the login lasts for
// this run only. Token and password both go through here.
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
    // One login can fail to persist both the token and the password; the flag keeps that to a
    // single alert, and it is not reset by a logout.
    if (m_sessionOnlyReported)
        return;
    m_sessionOnlyReported = true;
    setAlertMessage(QString::fromUtf8(kSessionOnlyAlert));
}

void CloudAccountManager::saveLogin(const QString& token, const QJsonObject& authData)
{
    // The arguments are captured by value because the step may run long after the caller has
    // returned.
    whenStarted([this, token, authData] {
        // The token is stored first: applyProfile and refreshProfile read it back from the store,
        // and a refresh that finds none logs out.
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
        // The profile is set before the login flag, so whoever reacts to isLoggedInChanged already
        // finds a profile to show.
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
    // Uses the token stored at this moment, not one taken from the reply, so the result depends on
    // the token being saved beforehand.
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

// Removes the token from both places it can be read from at a start. The remembered password is
// left alone, so it can fill the form again.
void CloudAccountManager::forgetToken()
{
    m_secrets.remove(SecretKeys::cloudAccessToken());
    // A token that only an earlier version's entry held must not sign in again.
    m_defaults.remove(kLegacyTokenKey);
}

void CloudAccountManager::beginNewSession()
{
    // This is what cancels requests still out. One sent in session 3 carries the number 3; after a
    // logout the counter is 4, so its reply fails the comparison and cannot sign the user back in
    // or restore the old profile.
    ++m_session;
    // The order was bought with the token that is going; its poll ends next cycle.
    setPaymentOrder(std::nullopt);
}

void CloudAccountManager::logout()
{
    whenStarted([this] {
        // The session moves on before any state is cleared, so no reply from the old one can fill
        // it again.
        beginNewSession();
        forgetToken();
        if (m_cleanup)
            m_cleanup->clearSessionKeepToggle();
        setProfile(std::nullopt);
        setLoggedIn(false);
        setStatusMessage(QStringLiteral("已退出登录。"));
    });
}

// Phone and password stay in the form, so the user can correct them and sign in again.
void CloudAccountManager::prepareForRelogin()
{
    whenStarted([this] {
        beginNewSession();
        forgetToken();
        setProfile(std::nullopt);
        setLoggedIn(false);
        setStatusMessage(QStringLiteral("请输入账号密码重新登录。"));
    });
}

QString CloudAccountManager::validUntilDisplay() const
{
    // Three cases: without a profile, a logged-in user sees a plain "normal" text and a signed-out
    // one sees nothing; with a profile but no date, the text says there is none; otherwise the
    // date is shown.
    if (!m_profile)
        return m_isLoggedIn ? QStringLiteral("账户正常") : QString();
    const QString until = CloudReply::stringValue(m_profile->value(QLatin1String("token_valid_until")));
    return until.isEmpty() ? QStringLiteral("有效期：无") : QStringLiteral("有效期至 ") + until;
}

QString CloudAccountManager::maskedPhoneDisplay() const
{
    // Only a non-empty text counts as the profile's phone here; a number, an empty text or a
    // missing field falls back to the phone in the form.
    const QJsonValue profilePhone = m_profile ? m_profile->value(QLatin1String("phone")) : QJsonValue();
    return masked(profilePhone.isString() && !profilePhone.toString().isEmpty() ? profilePhone.toString() : m_phone);
}

QString CloudAccountManager::phoneDisplay() const
{
    // Masked too: the profile shows no full number.
    const QString shown = m_profile ? CloudReply::stringValue(m_profile->value(QLatin1String("phone"))) : QString();
    return shown.isEmpty() ? maskedPhoneDisplay() : masked(shown);
}

QString CloudAccountManager::sidebarTitle() const
{
    if (!m_isLoggedIn)
        return QStringLiteral("Qivlet 用户");
    // This is empty only when neither the profile nor the form has a phone, for example with a
    // token restored but no phone saved.
    const QString masked = maskedPhoneDisplay();
    return masked.isEmpty() ? QStringLiteral("已登录") : masked;
}

QString CloudAccountManager::avatarInitial() const
{
    // Takes the last digit of the form's phone, not of the profile's: "13812345678" gives "8", and
    // no digits at all give "Q".
    const QString digits = digitsOf(m_phone);
    return digits.isEmpty() ? QStringLiteral("Q") : digits.right(1);
}

QString CloudAccountManager::quotaText(const QString& period) const
{
    if (!m_profile)
        return QStringLiteral("暂无");
    // The period completes the field names: "daily" reads used_daily and limit_daily. Used 3 with
    // limit 10 shows "3 / 10"; used 3 with limit 0 shows the use as uncapped; 0 and 0 shows that
    // there is nothing.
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
    // Returning on an equal value stops a two-way bound input field from echoing the same text
    // back and forth.
    if (m_phone == phone)
        return;
    m_phone = phone;
    emit phoneChanged();
    // The masked phone, the sidebar title and the avatar digit are computed from the phone and
    // have no signals of their own.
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

void CloudAccountManager::beginOperation()
{
    // Operations can overlap, so they are counted, and only the step from 0 to 1 is signalled.
    // After a login, the refresh raises the count to 2 before the login's queued end lowers it to
    // 1, so the busy state does not flicker in between.
    if (++m_runningOperations == 1)
        emit isBusyChanged();
}

void CloudAccountManager::endOperationLater()
{
    // Queued, so the decrement runs after the reply handler that called this has finished. With
    // `this` as context, Qt discards the call if the object is destroyed first. Each
    // beginOperation needs exactly one of these.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (--m_runningOperations == 0)
                emit isBusyChanged();
        },
        Qt::QueuedConnection);
}

void CloudAccountManager::setPaymentOrder(std::optional<CloudPaymentOrder> order)
{
    if (m_paymentOrder == order)
        return;
    m_paymentOrder = std::move(order);
    emit paymentOrderChanged();
}

QVariant CloudAccountManager::paymentOrderValue() const
{
    return m_paymentOrder ? QVariant(m_paymentOrder->toVariantMap()) : QVariant();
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
    // The validity, phone and sidebar texts are derived from the profile, so they have to be read
    // again along with it.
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
    // A null or invalid value from the view clears the alert; anything else is converted to text
    // and becomes the alert.
    setAlertMessage(value.isNull() || !value.isValid() ? std::nullopt : std::optional<QString>(value.toString()));
}

// --- Sign-in and profile ---------------------------------------------------

void CloudAccountManager::login()
{
    authenticate(QStringLiteral("api/v1/auth/login"), QStringLiteral("登录成功。"), QStringLiteral("登录失败。"));
}

void CloudAccountManager::registerAccount()
{
    authenticate(QStringLiteral("api/v1/auth/register"), QStringLiteral("注册成功。"), QStringLiteral("注册失败。"));
}

// Login and registration share this path and differ only in the endpoint and the texts. Success
// saves the login and then loads the full profile; failure leaves the previous login state
// untouched.
void CloudAccountManager::authenticate(const QString& path, const QString& successMessage,
                                       const QString& fallbackError)
{
    whenStarted([this, path, successMessage, fallbackError] {
        const QString phone = m_phone.trimmed();
        // The phone is trimmed but the password is not, since spaces may belong to it. This check
        // comes before beginOperation, so the early return leaves nothing to end.
        if (phone.isEmpty() || m_password.isEmpty()) {
            setAlertMessage(QStringLiteral("请输入手机号和密码。"));
            return;
        }
        beginOperation();
        setStatusMessage(QStringLiteral("正在请求云端账号…"));
        const QJsonObject body{{QStringLiteral("phone"), phone}, {QStringLiteral("password"), m_password}};
        // The number is fixed when the request is sent; comparing with a value read in the handler
        // would always match.
        const quint64 session = m_session;
        m_requester->request(path, "POST", body, false, [this, session, successMessage, fallbackError](CloudResult reply) {
            // Comes before the session check, so that a dropped reply also lowers the count;
            // otherwise a logout during a request would leave isBusy true for good.
            endOperationLater();
            if (session != m_session)
                return;
            CloudResult payload = CloudReply::payloadData(reply, fallbackError);
            const QString token =
                CloudReply::firstString(payload.object, {QStringLiteral("access_token"), QStringLiteral("token")});
            // A reply that reports success but carries no token is turned into a failure, so it
            // takes the same way out as a refused login.
            if (payload.ok() && token.isEmpty())
                payload = CloudResult::failure(QStringLiteral("云端未返回 access_token。"));
            if (!payload.ok()) {
                setAlertMessage(payload.error->message);
                setStatusMessage(QStringLiteral("账号请求失败。"));
                return;
            }
            saveLogin(token, payload.object);
            setStatusMessage(successMessage);
            // Without alerts: if this refresh fails, the login just made stands, and the profile
            // seeded from the login reply stays on display.
            refreshProfile(false);
        });
    });
}

void CloudAccountManager::refreshProfile(bool showAlertOnFailure)
{
    whenStarted([this, showAlertOnFailure] {
        // Without a token there is nothing to ask with, so a login state that may still be set is
        // cleared.
        if (accessToken().isEmpty()) {
            logout();
            return;
        }
        beginOperation();
        setStatusMessage(QStringLiteral("正在刷新用户信息…"));
        const quint64 session = m_session;
        m_requester->request(QStringLiteral("api/v1/auth/users/me"), "GET", std::nullopt, true,
                             [this, session, showAlertOnFailure](CloudResult reply) {
                                 endOperationLater();
                                 if (session != m_session)
                                     return;
                                 const CloudResult payload =
                                     CloudReply::payloadData(reply, QStringLiteral("获取用户信息失败"));
                                 if (payload.ok()) {
                                     applyProfile(payload.object);
                                     setStatusMessage(QStringLiteral("用户信息已刷新。"));
                                 } else if (showAlertOnFailure) {
                                     setAlertMessage(payload.error->message);
                                     setStatusMessage(QStringLiteral("刷新失败。"));
                                     // A failure without an HTTP status, such as a lost
                                     // connection, has no status code and so never equals 401; the
                                     // login survives it. On a 401 the logout replaces the status
                                     // line, but the alert stays.
                                     if (payload.error->statusCode == 401)
                                         logout();
                                 } else {
                                     // The quiet variant keeps the login whatever the error, a 401
                                     // included.
                                     setStatusMessage(QStringLiteral("已登录，用户信息稍后可刷新。"));
                                 }
                             });
    });
}

// --- Coupons and recharge orders ---------------------------------------------

QString CloudAccountManager::priceText(CloudRechargePlan plan) const
{
    // Prices are held in fen, hundredths of a yuan, as whole numbers, and divided only for
    // display: 1990 gives "19.90 元".
    qint64 fen = CloudRechargePlans::defaultPriceFen(plan);
    if (m_profile) {
        const QJsonValue policy = m_profile->value(QLatin1String("policy"));
        const QJsonValue prices = policy.toObject().value(QLatin1String("recharge_prices_fen"));
        if (policy.isObject() && prices.isObject()) {
            // A price from the profile counts only when it is above zero, so a missing or zero
            // entry keeps the plan's default instead of showing "0.00 元".
            const qint64 given = CloudReply::intValue(prices.toObject().value(CloudRechargePlans::rawValue(plan)));
            if (given > 0)
                fen = given;
        }
    }
    return QString::asprintf("%.2f 元", static_cast<double>(fen) / 100.0);
}

QString CloudAccountManager::priceText(const QString& planRawValue) const
{
    const std::optional<CloudRechargePlan> plan = CloudRechargePlans::fromRawValue(planRawValue);
    // An unknown plan gives an empty text, not a price.
    return plan ? priceText(*plan) : QString();
}

void CloudAccountManager::redeemCoupon()
{
    whenStarted([this] {
        const QString code = m_couponCode.trimmed();
        if (code.isEmpty()) {
            setAlertMessage(QStringLiteral("请输入兑换码。"));
            return;
        }
        beginOperation();
        setStatusMessage(QStringLiteral("正在兑换免费券…"));
        const quint64 session = m_session;
        m_requester->request(QStringLiteral("api/v1/coupon/redeem"), "POST", QJsonObject{{QStringLiteral("code"), code}},
                             true, [this, session](CloudResult reply) {
                                 endOperationLater();
                                 if (session != m_session)
                                     return;
                                 const CloudResult payload = CloudReply::payloadData(reply, QStringLiteral("兑换失败"));
                                 if (!payload.ok()) {
                                     setAlertMessage(payload.error->message);
                                     setStatusMessage(QStringLiteral("兑换失败。"));
                                     return;
                                 }
                                 // The code is cleared only on success; after a failure it stays
                                 // in the field to be corrected or tried again.
                                 setCouponCode(QString());
                                 // The reply's payload is taken as a profile and replaces the
                                 // current one, so no separate refresh is sent.
                                 applyProfile(payload.object);
                                 setStatusMessage(QStringLiteral("兑换成功。"));
                                 setAlertMessage(QStringLiteral("免费券已生效。"));
                             });
    });
}

void CloudAccountManager::createWechatOrder(const QString& planRawValue)
{
    // A plan name that is not known is ignored: no request goes out and no message appears.
    if (const std::optional<CloudRechargePlan> plan = CloudRechargePlans::fromRawValue(planRawValue))
        createWechatOrder(*plan);
}

void CloudAccountManager::createWechatOrder(CloudRechargePlan plan)
{
    whenStarted([this, plan] {
        if (!m_isLoggedIn) {
            setAlertMessage(QStringLiteral("请先登录后再充值。"));
            return;
        }
        beginOperation();
        setStatusMessage(QStringLiteral("正在创建微信支付订单…"));
        const quint64 session = m_session;
        const QJsonObject body{{QStringLiteral("plan"), CloudRechargePlans::rawValue(plan)},
                               {QStringLiteral("description"), CloudRechargePlans::orderDescription(plan)}};
        m_requester->request(
            QStringLiteral("api/v1/payment/wechat/native"), "POST", body, true, [this, session, plan](CloudResult reply) {
                endOperationLater();
                // After a logout the order belongs to an account no longer signed in, so it is
                // neither shown nor polled.
                if (session != m_session)
                    return;
                CloudResult payload = CloudReply::payloadData(reply, QStringLiteral("创建支付订单失败"));
                CloudPaymentOrder order;
                if (payload.ok()) {
                    const QJsonObject& data = payload.object;
                    order.plan = plan;
                    // Each field is looked up under its snake_case and its camelCase name.
                    order.codeURL = CloudReply::firstString(data, {QStringLiteral("code_url"), QStringLiteral("codeUrl")});
                    order.h5URL = CloudReply::firstString(data, {QStringLiteral("h5_url"), QStringLiteral("h5Url"),
                                                                 QStringLiteral("mweb_url"), QStringLiteral("mwebUrl")});
                    order.outTradeNo =
                        CloudReply::firstString(data, {QStringLiteral("out_trade_no"), QStringLiteral("outTradeNo")});
                    order.amountFen = CloudReply::intValue(data.value(QLatin1String("amount_fen")));
                    // Zero doubles as "not found", so the second spelling is tried then; if both
                    // are missing, the amount stays 0 and the order is still accepted.
                    if (order.amountFen == 0)
                        order.amountFen = CloudReply::intValue(data.value(QLatin1String("amountFen")));
                    order.status = QStringLiteral("pending");
                    // The order number is required because the status query and the poll identify
                    // the order by it. Of the two payment links, one is enough.
                    if (order.outTradeNo.isEmpty())
                        payload = CloudResult::failure(QStringLiteral("云端未返回订单号，无法查询支付状态。"));
                    else if (order.codeURL.isEmpty() && order.h5URL.isEmpty())
                        payload = CloudResult::failure(QStringLiteral("云端未返回可支付链接。"));
                }
                if (!payload.ok()) {
                    setAlertMessage(payload.error->message);
                    setStatusMessage(QStringLiteral("创建支付订单失败。"));
                    return;
                }
                // Set before the poll starts, since the poll goes on only while its number is the
                // open order's. Replacing an earlier order ends that one's poll in the same way.
                setPaymentOrder(order);
                setStatusMessage(QStringLiteral("订单已创建，请使用微信扫码支付。"));
                pollPaymentStatus(order.outTradeNo);
            });
    });
}

void CloudAccountManager::fetchPaymentStatus(const QString& outTradeNo, StatusCompletion done)
{
    // Only the unreserved characters stay as they are.
    const QString path = QStringLiteral("api/v1/payment/wechat/order-status?outTradeNo=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(outTradeNo));
    // The completion runs for failed replies too, and then its status says nothing about the
    // order, so callers have to test the result before using the status.
    m_requester->request(path, "GET", std::nullopt, true, [done = std::move(done)](CloudResult reply) {
        const CloudResult payload = CloudReply::payloadData(reply, QStringLiteral("查询订单状态失败"));
        const QString status = CloudReply::firstString(
            payload.object, {QStringLiteral("status"), QStringLiteral("tradeState"), QStringLiteral("trade_state"),
                             QStringLiteral("payStatus"), QStringLiteral("pay_status"), QStringLiteral("orderStatus"),
                             QStringLiteral("order_status")});
        done(payload, CloudPaymentStatus::normalized(status));
    });
}

bool CloudAccountManager::isOpenOrder(const QString& outTradeNo) const
{
    return m_paymentOrder && m_paymentOrder->outTradeNo == outTradeNo;
}

// Records a status that was just fetched and returns true once the order is settled, paid or
// failed, which tells the poll to stop. `notifyPending` separates a query the user asked for,
// which deserves an alert, from the poll, which would raise one every cycle.
bool CloudAccountManager::applyPaymentStatus(const QString& givenStatus, const QString& outTradeNo, bool notifyPending)
{
    const QString status = givenStatus.isEmpty() ? QStringLiteral("pending") : givenStatus;
    if (isOpenOrder(outTradeNo)) {
        // Changed in a copy and handed to the setter, so that paymentOrderChanged fires if the
        // status is new; changing the member in place would go unnoticed by the views.
        CloudPaymentOrder order = *m_paymentOrder;
        order.status = status;
        setPaymentOrder(order);
    }
    if (CloudPaymentStatus::isSuccess(status)) {
        // A paid order is published with its final status first and then closed, so views see two
        // changes. The refresh that follows fetches the new quota.
        setStatusMessage(QStringLiteral("充值成功，正在刷新额度。"));
        if (isOpenOrder(outTradeNo))
            setPaymentOrder(std::nullopt);
        refreshProfile(true);
        return true;
    }
    // Unlike a paid order, a failed one stays open with its status on display until it is cleared
    // or replaced.
    if (CloudPaymentStatus::isFailure(status)) {
        setStatusMessage(QStringLiteral("订单支付失败。"));
        setAlertMessage(QStringLiteral("订单已标记为失败，请重新发起充值。"));
        return true;
    }
    // Any status that is neither success nor failure counts as still pending, including one that
    // is not recognised.
    setStatusMessage(QStringLiteral("订单尚未到账，请稍后再刷新。"));
    if (notifyPending)
        setAlertMessage(QStringLiteral("当前订单仍未到账，请确认微信支付已完成后再刷新。"));
    return false;
}

void CloudAccountManager::refreshCurrentPaymentOrder()
{
    whenStarted([this] {
        // With no order open, the same action simply reloads the profile, which shows a payment
        // that has arrived meanwhile.
        if (!m_paymentOrder) {
            refreshProfile(true);
            return;
        }
        const QString outTradeNo = m_paymentOrder->outTradeNo;
        beginOperation();
        setStatusMessage(QStringLiteral("正在查询订单状态…"));
        const quint64 session = m_session;
        fetchPaymentStatus(outTradeNo, [this, session, outTradeNo](const CloudResult& reply, const QString& status) {
            endOperationLater();
            if (session != m_session)
                return;
            if (!reply.ok()) {
                setAlertMessage(reply.error->message);
                setStatusMessage(QStringLiteral("订单状态查询失败。"));
                return;
            }
            // A failed status here needs nothing more, so the return value, which matters to the
            // poll, is not used.
            applyPaymentStatus(status, outTradeNo, true);
        });
    });
}

void CloudAccountManager::pollPaymentStatus(const QString& outTradeNo)
{
    // The deadline is fixed once and passed along from cycle to cycle. With 180 s and a 2 s
    // interval there are at most 90 queries, and fewer when replies are slow, since the wait
    // starts again only after each reply.
    pollCycle(outTradeNo, m_session, m_scheduler.clock().monotonic() + kPollDuration);
}

// One round of the poll: wait, query, then call itself again unless the order is settled. It never
// raises the running count, so isBusy does not stay true while the user is paying.
void CloudAccountManager::pollCycle(const QString& outTradeNo, quint64 session, std::chrono::milliseconds deadline)
{
    if (session != m_session)
        return;
    if (m_scheduler.clock().monotonic() >= deadline) {
        // The order stays open after the time-out, so the user can still query it by hand; if it
        // was closed or replaced meanwhile, nothing is said about it.
        if (isOpenOrder(outTradeNo))
            setStatusMessage(QStringLiteral("等待支付超时，可稍后刷新用户信息确认到账。"));
        return;
    }
    // The callback needs its own timer's id, which is known only once singleShot has returned, so
    // both share a cell that is filled in afterwards.
    auto id = std::make_shared<Scheduler::TimerId>(0);
    *id = m_scheduler.singleShot(kPollInterval, [this, id, outTradeNo, session, deadline] {
        // The timer has fired, so its id leaves the set first; the destructor should cancel only
        // timers that are still waiting.
        m_pollTimers.erase(*id);
        // Settled, replaced or dropped: the poll ends without a word.
        if (session != m_session || !isOpenOrder(outTradeNo))
            return;
        fetchPaymentStatus(outTradeNo, [this, outTradeNo, session, deadline](const CloudResult& reply,
                                                                            const QString& status) {
            // An answer for an order closed or replaced meanwhile is dropped too.
            if (session != m_session || !isOpenOrder(outTradeNo))
                return;
            // A failed query is tried again next cycle.
            if (reply.ok() && applyPaymentStatus(status, outTradeNo, false))
                return;
            // Reached for a pending status and for a failed query alike; the deadline is passed on
            // unchanged, so repeated failures cannot prolong the poll.
            pollCycle(outTradeNo, session, deadline);
        });
    });
    // Registered so that the destructor can cancel it. This relies on the callback running only
    // after singleShot has returned; otherwise the erase would come before the insert and leave a
    // spent id behind.
    m_pollTimers.insert(*id);
}
