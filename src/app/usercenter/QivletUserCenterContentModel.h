#pragma once

#include "cloud/CloudAccountManager.h"
#include "foundation/Scheduler.h"
#include "voice/QivTypeTextOptimizer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The account page: which cards its layout shows and in what order, the hero
// header's texts and status, the alert "云端账号", the steps of each showing and
// the view state of one showing (focus, hovered plan, open panels, the installed
// plug-in count), which a new page starts afresh. The cards bind the account and
// the clean-up client themselves (account, optimizer). Without an account (none
// made yet) the page looks signed out and does nothing. GUI thread only.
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

    // How the community cards count the installed plug-ins.
    void setPluginCounter(PluginCounter counter) { m_pluginCounter = std::move(counter); }

    // Each showing of the page: the community figures, the clean-up switch from its
    // file, then the profile when signed in, else the phone field's focus 0.1 s later.
    Q_INVOKABLE void appear();
    // "好", Escape or any other close of the alert.
    Q_INVOKABLE void dismissAlert();
    // The reference layout's "退出".
    Q_INVOKABLE void logout();

signals:
    void layoutChanged();
    void accountChanged();
    void cardsChanged();
    void alertChanged();
    void focusedLoginFieldChanged();
    void viewStateChanged();

private:
    void refreshCommunityStats();
    void setInstalledPluginCount(int count);

    QPointer<CloudAccountManager> m_account;
    QivTypeTextOptimizer& m_optimizer;
    ScopedTimer m_focusTimer;
    PluginCounter m_pluginCounter;

    bool m_showsHero = true;
    bool m_referenceRows = false;
    QString m_focusedLoginField;
    QString m_hoveredPlan;
    bool m_showsUpgradePanel = false;
    bool m_showsGiftPanel = false;
    bool m_showMembership = false;
    int m_installedPluginCount = 0;
};
