#pragma once

#include "cloud/CloudPaymentOrder.h"
#include "cloud/CloudRechargePlan.h"
#include "cloud/CloudResult.h"
#include "foundation/PendingSteps.h"
#include "foundation/Scheduler.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class CloudCleanupSession;
class CloudRequester;
class SecretStore;
class UserDefaults;

// The application's one cloud account: the sign-in form, the login state, the
// normalised profile, the account page's two message lines and the display
// texts. The access token and a remembered password live in the secret store,
// the phone number and the remember flag in the user defaults; everything else
// lives for the run. Its start runs once the secret store is ready, and the
// operations called before then wait for it.
//
// The operations (sign-in, profile refresh, coupons, orders) each send one
// request and report through the two message lines; `isBusy` holds while any
// of them runs. Logging out begins a new session: replies to requests of the
// one before are dropped. GUI thread only.
class CloudAccountManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool rememberPassword READ rememberPassword WRITE setRememberPassword NOTIFY rememberPasswordChanged)
    Q_PROPERTY(QString couponCode READ couponCode WRITE setCouponCode NOTIFY couponCodeChanged)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    Q_PROPERTY(QVariantMap profile READ profileMap NOTIFY profileChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // null while there is no alert; a view sets it back to null when dismissed.
    Q_PROPERTY(QVariant alertMessage READ alertMessageValue WRITE setAlertMessageValue NOTIFY alertMessageChanged)
    Q_PROPERTY(QString validUntilDisplay READ validUntilDisplay NOTIFY displayChanged)
    Q_PROPERTY(QString phoneDisplay READ phoneDisplay NOTIFY displayChanged)
    Q_PROPERTY(QString maskedPhoneDisplay READ maskedPhoneDisplay NOTIFY displayChanged)
    Q_PROPERTY(QString sidebarTitle READ sidebarTitle NOTIFY displayChanged)
    Q_PROPERTY(QString avatarInitial READ avatarInitial NOTIFY displayChanged)
    // null while no order is open, else its fields (plan, amountFen, outTradeNo, codeURL, h5URL, status).
    Q_PROPERTY(QVariant paymentOrder READ paymentOrderValue NOTIFY paymentOrderChanged)
public:
    static constexpr const char* kSessionOnlyAlert =
        "系统密钥服务不可用：登录仅在本次运行中有效，密码不会被记住。";

    static constexpr std::chrono::seconds kPollInterval{2};
    static constexpr std::chrono::seconds kPollDuration{180};

    CloudAccountManager(SecretStore& secrets, UserDefaults& defaults, Scheduler& scheduler = Scheduler::standard(),
                        QObject* parent = nullptr);
    ~CloudAccountManager() override;

    // The instance the application created; nullptr before.
    static CloudAccountManager* shared();

    // Where the token and profile go besides the account; nothing until set.
    void setCleanupSession(CloudCleanupSession* session) { m_cleanup = session; }

    bool isStarted() const { return m_started.released(); }
    // Runs `step` now once started, else right after the start.
    void whenStarted(std::function<void()> step);

    QString phone() const { return m_phone; }
    void setPhone(const QString& phone);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    bool rememberPassword() const { return m_rememberPassword; }
    void setRememberPassword(bool remember);
    QString couponCode() const { return m_couponCode; }
    void setCouponCode(const QString& code);
    bool isLoggedIn() const { return m_isLoggedIn; }
    bool isBusy() const { return m_runningOperations > 0; }
    bool hasProfile() const { return m_profile.has_value(); }
    const std::optional<QJsonObject>& profile() const { return m_profile; }
    QVariantMap profileMap() const;
    QString statusMessage() const { return m_statusMessage; }
    void setStatusMessage(const QString& message);
    const std::optional<QString>& alertMessage() const { return m_alertMessage; }
    void setAlertMessage(std::optional<QString> message);

    // The stored access token, the empty text when none.
    QString accessToken() const;

    // A successful login or registration: stores the token and the login,
    // hands the token on, seeds the profile from the reply and signs in.
    void saveLogin(const QString& token, const QJsonObject& authData);
    void seedLocalProfile(const QString& token, const QJsonObject& authData);
    QJsonObject normalizedProfile(const QJsonObject& reply) const;
    static std::optional<QString> jwtExpirationString(const QString& token);
    // A profile from the service (refresh, coupon): normalised, published, handed on.
    void applyProfile(const QJsonObject& payload);
    // Forgets the token and the profile, and the clean-up's copy.
    Q_INVOKABLE void logout();
    // Forgets the token and the profile; the clean-up keeps its copy until the next login.
    Q_INVOKABLE void prepareForRelogin();

    QString validUntilDisplay() const;
    // The profile's phone (a number too) when it has one, else maskedPhoneDisplay;
    // masked either way.
    QString phoneDisplay() const;
    QString maskedPhoneDisplay() const;
    QString sidebarTitle() const;
    QString avatarInitial() const;
    // "daily", "weekly" or "monthly".
    Q_INVOKABLE QString quotaText(const QString& period) const;

    // Sign-in and registration with the form's phone and password.
    Q_INVOKABLE void authenticate(const QString& path, const QString& successMessage, const QString& fallbackError);
    Q_INVOKABLE void login();
    Q_INVOKABLE void registerAccount();
    // Reloads the profile; with `showAlertOnFailure` a 401 also signs out.
    Q_INVOKABLE void refreshProfile(bool showAlertOnFailure);

    const std::optional<CloudPaymentOrder>& paymentOrder() const { return m_paymentOrder; }
    // "1.00 元": the profile's price for the plan, else its default.
    QString priceText(CloudRechargePlan plan) const;
    Q_INVOKABLE QString priceText(const QString& planRawValue) const;
    Q_INVOKABLE void redeemCoupon();
    void createWechatOrder(CloudRechargePlan plan);
    Q_INVOKABLE void createWechatOrder(const QString& planRawValue);
    Q_INVOKABLE void refreshCurrentPaymentOrder();
    // Forgets the open order here; the service is not told. Its poll ends at the next cycle.
    Q_INVOKABLE void clearPaymentOrder() { setPaymentOrder(std::nullopt); }

signals:
    void started();
    void phoneChanged();
    void passwordChanged();
    void rememberPasswordChanged();
    void couponCodeChanged();
    void isLoggedInChanged();
    void isBusyChanged();
    void profileChanged();
    void statusMessageChanged();
    void alertMessageChanged();
    void displayChanged();
    void paymentOrderChanged();

private:
    using StatusCompletion = std::function<void(const CloudResult& result, const QString& status)>;

    void start();
    void beginOperation();
    // The operation's end, in a task of its own after its final messages.
    void endOperationLater();
    void beginNewSession();
    void fetchPaymentStatus(const QString& outTradeNo, StatusCompletion done);
    bool applyPaymentStatus(const QString& status, const QString& outTradeNo, bool notifyPending);
    void pollPaymentStatus(const QString& outTradeNo);
    void pollCycle(const QString& outTradeNo, quint64 session, std::chrono::milliseconds deadline);
    bool isOpenOrder(const QString& outTradeNo) const;
    void setPaymentOrder(std::optional<CloudPaymentOrder> order);
    QVariant paymentOrderValue() const;
    void moveLegacySecret(const QString& legacyKey, const QString& secretKey);
    void storeSecret(const QString& key, const QString& value);
    void reportSessionOnly();
    void setLoggedIn(bool loggedIn);
    void setProfile(std::optional<QJsonObject> profile);
    void forgetToken();
    QVariant alertMessageValue() const;
    void setAlertMessageValue(const QVariant& value);

    SecretStore& m_secrets;
    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    CloudRequester* m_requester;
    quint64 m_session = 0;
    std::set<Scheduler::TimerId> m_pollTimers;
    CloudCleanupSession* m_cleanup = nullptr;
    PendingSteps m_started;
    bool m_sessionOnlyReported = false;

    QString m_phone;
    QString m_password;
    bool m_rememberPassword = false;
    QString m_couponCode;
    bool m_isLoggedIn = false;
    int m_runningOperations = 0;
    std::optional<CloudPaymentOrder> m_paymentOrder;
    std::optional<QJsonObject> m_profile;
    QString m_statusMessage;
    std::optional<QString> m_alertMessage;
};
