#pragma once

#include "app/usercenter/UserInputWatch.h"
#include "cloud/CloudAccountManager.h"
#include "cloud/CloudRechargePlan.h"
#include "foundation/Scheduler.h"
#include "voice/QivTypeTextOptimizer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Clipboard;
class PluginRuntime;

// The account page: which cards its layout shows and in what order, the hero
// header's texts and status, the alert "云端账号", the steps of each showing and
// the view state of one showing (focus, hovered plan, open panels, the installed
// plug-in count), which a new page starts afresh, and what the sign-in, profile
// and clean-up cards show and do: the form's fields, the profile's lines and
// quota figures, the clean-up switch with its refusal while signed out, the
// membership summary and coupon, the plans and the open payment order, and the
// community cards. Without an account (none made yet) the page looks signed out
// and does nothing. GUI thread only.
class QivletUserCenterContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsHero READ showsHero WRITE setShowsHero NOTIFY layoutChanged)
    // "stackedCards" (the studio's account sheet) or "referenceRows" (the user centre).
    Q_PROPERTY(QString layoutStyle READ layoutStyle WRITE setLayoutStyle NOTIFY layoutChanged)
    Q_PROPERTY(CloudAccountManager* account READ account CONSTANT)
    Q_PROPERTY(QivTypeTextOptimizer* optimizer READ optimizer CONSTANT)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY accountChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY accountChanged)
    // The cards of the layout in order: {card, title, subtitle}; a card without a
    // title or subtitle has none.
    // Cards: hero, communityIdentity, communityStats, communityLinks, login, qivType,
    // profile, billing, coupon, membership, signOut.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY accountChanged)
    Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY accountChanged)
    // "busy" (a spinner), "badge" (signed in) or "" (nothing).
    Q_PROPERTY(QString heroStatus READ heroStatus NOTIFY accountChanged)
    Q_PROPERTY(bool showsAlert READ showsAlert NOTIFY alertChanged)
    Q_PROPERTY(QString alertText READ alertText NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle CONSTANT)

    // The view state of this showing.
    // "" (none), "phone" or "password".
    Q_PROPERTY(QString focusedLoginField READ focusedLoginField WRITE setFocusedLoginField NOTIFY focusedLoginFieldChanged)
    // "" or a plan's raw value ("monthly", "quarterly", "yearly").
    Q_PROPERTY(QString hoveredPlan READ hoveredPlan WRITE setHoveredPlan NOTIFY viewStateChanged)
    Q_PROPERTY(bool showsUpgradePanel READ showsUpgradePanel WRITE setShowsUpgradePanel NOTIFY viewStateChanged)
    Q_PROPERTY(bool showsGiftPanel READ showsGiftPanel WRITE setShowsGiftPanel NOTIFY viewStateChanged)
    Q_PROPERTY(bool showMembership READ showMembership WRITE setShowMembership NOTIFY viewStateChanged)
    Q_PROPERTY(int installedPluginCount READ installedPluginCount NOTIFY viewStateChanged)

    // The sign-in card: the account's form, two-way, and its status line.
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(bool rememberPassword READ rememberPassword WRITE setRememberPassword NOTIFY formChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)

    // The profile card: the avatar's initial, the two identity lines and the three
    // quota figures, {label, value} each.
    Q_PROPERTY(QString avatarInitial READ avatarInitial NOTIFY accountChanged)
    Q_PROPERTY(QString profileTitle READ profileTitle NOTIFY accountChanged)
    Q_PROPERTY(QString profileSubtitle READ profileSubtitle NOTIFY accountChanged)
    Q_PROPERTY(QVariantList quotaMetrics READ quotaMetrics NOTIFY accountChanged)

    // The clean-up card: the switch, its subtitle and the lines under it: the
    // client's status and quota, {kind: "status" or "quota", text}, those not empty,
    // signed in only.
    Q_PROPERTY(bool cleanupEnabled READ cleanupEnabled NOTIFY cleanupChanged)
    Q_PROPERTY(QString cleanupSubtitle READ cleanupSubtitle NOTIFY cleanupChanged)
    Q_PROPERTY(QVariantList cleanupLines READ cleanupLines NOTIFY cleanupChanged)

    // The membership summary's subscription state, and the coupon's code, two-way.
    Q_PROPERTY(QString subscriptionStatusText READ subscriptionStatusText NOTIFY accountChanged)
    Q_PROPERTY(QString couponCode READ couponCode WRITE setCouponCode NOTIFY couponCodeChanged)
    // The plans in order: {plan, title, priceText, validity}.
    Q_PROPERTY(QVariantList planTiles READ planTiles NOTIFY accountChanged)
    // The open order's block: its lines, and its codeURL (else its h5URL), which the
    // QR code shows and "复制链接" copies.
    Q_PROPERTY(bool hasPaymentOrder READ hasPaymentOrder NOTIFY paymentOrderChanged)
    Q_PROPERTY(QString paymentOrderTitle READ paymentOrderTitle NOTIFY paymentOrderChanged)
    Q_PROPERTY(QString paymentOrderNumber READ paymentOrderNumber NOTIFY paymentOrderChanged)
    Q_PROPERTY(QString paymentOrderStatus READ paymentOrderStatus NOTIFY paymentOrderChanged)
    Q_PROPERTY(QString paymentLink READ paymentLink NOTIFY paymentOrderChanged)

    // The community cards: the identity's texts (the phone empty unless signed in and
    // other than the name above it),
    // the shelf's figure and the links into the market, {title, detail, symbol, section}.
    Q_PROPERTY(QString communityDisplayName READ communityDisplayName NOTIFY accountChanged)
    Q_PROPERTY(QString communityDescription READ communityDescription NOTIFY accountChanged)
    Q_PROPERTY(QString communityPhone READ communityPhone NOTIFY accountChanged)
    Q_PROPERTY(int shelfPluginCount READ shelfPluginCount CONSTANT)
    Q_PROPERTY(QVariantList communityLinks READ communityLinks CONSTANT)

public:
    // Counts the installed plug-ins away from the GUI thread and hands the count to
    // `done` back on it; an empty counter leaves the count alone.
    using PluginCounter = std::function<void(std::function<void(int count)> done)>;

    static constexpr std::chrono::milliseconds kLoginFocusDelay{100};

    // The application's account (none before it made one), the shared clean-up
    // client and the standard scheduler.
    explicit QivletUserCenterContentModel(QObject* parent = nullptr);
    QivletUserCenterContentModel(CloudAccountManager* account, QivTypeTextOptimizer& optimizer, Scheduler& scheduler,
                                 QObject* parent = nullptr);
    ~QivletUserCenterContentModel() override;

    bool showsHero() const { return m_showsHero; }
    void setShowsHero(bool shows);
    QString layoutStyle() const { return m_referenceRows ? QStringLiteral("referenceRows") : QStringLiteral("stackedCards"); }
    // Any other text is ignored.
    void setLayoutStyle(const QString& style);
    CloudAccountManager* account() const { return m_account; }
    QivTypeTextOptimizer* optimizer() const { return &m_optimizer; }
    bool isLoggedIn() const;
    bool isBusy() const;
    QVariantList cards() const;
    QString heroTitle() const;
    QString heroSubtitle() const;
    QString heroStatus() const;
    bool showsAlert() const;
    QString alertText() const;
    static QString alertTitle();

    QString focusedLoginField() const { return m_focusedLoginField; }
    void setFocusedLoginField(const QString& field);
    QString hoveredPlan() const { return m_hoveredPlan; }
    void setHoveredPlan(const QString& plan);
    bool showsUpgradePanel() const { return m_showsUpgradePanel; }
    void setShowsUpgradePanel(bool shows);
    bool showsGiftPanel() const { return m_showsGiftPanel; }
    void setShowsGiftPanel(bool shows);
    bool showMembership() const { return m_showMembership; }
    void setShowMembership(bool shows);
    int installedPluginCount() const { return m_installedPluginCount; }

    QString phone() const;
    void setPhone(const QString& phone);
    QString password() const;
    void setPassword(const QString& password);
    bool rememberPassword() const;
    void setRememberPassword(bool remember);
    QString statusMessage() const;

    QString avatarInitial() const;
    QString profileTitle() const;
    QString profileSubtitle() const;
    QVariantList quotaMetrics() const;

    bool cleanupEnabled() const { return m_optimizer.isEnabled(); }
    QString cleanupSubtitle() const;
    QVariantList cleanupLines() const;
    // Signed in: the client's state line, what went wrong with the last clean-up
    // sent (kept while the state line is derived again) and the quota line, those not empty.
    static QVariantList cleanupLinesFor(bool signedIn, const QString& status, const QString& quota,
                                        const QString& lastFailure = {});

    QString subscriptionStatusText() const;
    // "Free" for an empty validity or one that has none ("有效期：无"), else the text.
    static QString subscriptionStatusFor(const QString& validUntil);
    QString couponCode() const;
    void setCouponCode(const QString& code);
    QVariantList planTiles() const;
    static QString planTitle(CloudRechargePlan plan);
    static QString planValidity(CloudRechargePlan plan);
    // "9.90 元", whatever the locale; a negative amount counts as 0.
    static QString amountText(qint64 amountFen);
    bool hasPaymentOrder() const;
    QString paymentOrderTitle() const;
    QString paymentOrderNumber() const;
    QString paymentOrderStatus() const;
    QString paymentLink() const;

    QString communityDisplayName() const;
    QString communityDescription() const;
    QString communityPhone() const;
    static int shelfPluginCount();
    static QVariantList communityLinks();

    // How the community cards count the installed plug-ins: the standard model
    // counts those of the application's runtime.
    void setPluginCounter(PluginCounter counter) { m_pluginCounter = std::move(counter); }
    // Counts every plug-in that `runtime` lists, whatever its state.
    static PluginCounter pluginCounterOf(PluginRuntime& runtime);
    // Where "复制链接" puts the link; the system's clipboard unless set.
    void setClipboard(Clipboard& clipboard) { m_clipboard = &clipboard; }

    // Each showing of the page: the community figures, the clean-up switch from its
    // file, then the profile when signed in, else the phone field's focus 0.1 s later,
    // unless the user has pressed a key or a button since the showing.
    Q_INVOKABLE void appear();
    // "好", Escape or any other close of the alert.
    Q_INVOKABLE void dismissAlert();
    // The reference layout's "退出" and the profile card's "退出登录".
    Q_INVOKABLE void logout();

    // "登录" and "注册".
    Q_INVOKABLE void login();
    Q_INVOKABLE void registerAccount();
    // Return in the phone field: on to the password.
    Q_INVOKABLE void submitPhone();
    // Return in the password field: "登录", unless a request is running.
    Q_INVOKABLE void submitPassword();
    // "刷新资料", reporting a failure in the alert.
    Q_INVOKABLE void refreshProfile();
    // "切换账号": a new sign-in with the form as it is, the phone field focused.
    Q_INVOKABLE void switchAccount();
    // The clean-up switch moved to `enabled`. Turning it on signed out is refused
    // with the alert and leaves the client alone; the switch then shows the client's
    // state again.
    Q_INVOKABLE void setCleanupEnabled(bool enabled);

    // The summary's "升级" and "兑换": each unfolds its panel, folding the other, or
    // folds it again.
    Q_INVOKABLE void toggleUpgradePanel();
    Q_INVOKABLE void toggleGiftPanel();
    // The coupon card's "兑换".
    Q_INVOKABLE void redeemCoupon();
    // The pointer entering and leaving a plan's tile: a leave clears only the plan
    // still hovered.
    Q_INVOKABLE void planEntered(const QString& plan);
    Q_INVOKABLE void planExited(const QString& plan);
    // A click on a plan's tile.
    Q_INVOKABLE void createOrder(const QString& plan);
    // The order block's "复制链接", "刷新到账" and "关闭".
    Q_INVOKABLE void copyPaymentLink();
    Q_INVOKABLE void refreshPaymentOrder();
    Q_INVOKABLE void closePaymentOrder();
    // A community link: the plug-in market on "store" or "mine".
    Q_INVOKABLE void openPluginMarket(const QString& section);

signals:
    void layoutChanged();
    void accountChanged();
    void cardsChanged();
    void alertChanged();
    void focusedLoginFieldChanged();
    void viewStateChanged();
    void formChanged();
    void statusMessageChanged();
    void cleanupChanged();
    void couponCodeChanged();
    void paymentOrderChanged();

private:
    void refreshCommunityStats();
    void setInstalledPluginCount(int count);

    QPointer<CloudAccountManager> m_account;
    QivTypeTextOptimizer& m_optimizer;
    ScopedTimer m_focusTimer;
    // The user's input since the showing, which the late focus gives way to: a control
    // the user is pressing would lose its click with the focus.
    UserInputWatch m_inputSinceShowing;
    PluginCounter m_pluginCounter;
    Clipboard* m_clipboard = nullptr;

    bool m_showsHero = true;
    bool m_referenceRows = false;
    QString m_focusedLoginField;
    QString m_hoveredPlan;
    bool m_showsUpgradePanel = false;
    bool m_showsGiftPanel = false;
    bool m_showMembership = false;
    int m_installedPluginCount = 0;
};
