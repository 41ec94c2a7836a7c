#pragma once

#include "foundation/NotificationCenter.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class UserDefaults;

// State and navigation of the main window's workspace: the selected tab, the
// sections of the tabs, the plug-in market, my-devices page and user centre
// overlays, the appearance and the locale. It receives the application's
// navigation notifications.
class QivletSettingsRootViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedTab READ selectedTab WRITE selectTab NOTIFY changed)
    Q_PROPERTY(QString dynamicIslandRoute READ dynamicIslandRoute WRITE setDynamicIslandRoute NOTIFY changed)
    Q_PROPERTY(QString agentSection READ agentSection WRITE setAgentSection NOTIFY changed)
    Q_PROPERTY(bool showsPluginMarket READ showsPluginMarket NOTIFY changed)
    Q_PROPERTY(QString pluginMarketSection READ pluginMarketSection WRITE setPluginMarketSection NOTIFY changed)
    Q_PROPERTY(bool showsUserCenter READ showsUserCenter WRITE setShowsUserCenter NOTIFY changed)
    Q_PROPERTY(QString userCenterSection READ userCenterSection WRITE setUserCenterSection NOTIFY changed)
    Q_PROPERTY(bool showsMyDevices READ showsMyDevices NOTIFY changed)
    Q_PROPERTY(bool showsDeviceDetail READ showsDeviceDetail WRITE setShowsDeviceDetail NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The sidebar row shown selected: the tab while the detail area shows it, none
    // while the plug-in market or my devices stand in its place.
    Q_PROPERTY(QString sidebarSelection READ sidebarSelection NOTIFY changed)
    Q_PROPERTY(QString colorScheme READ colorScheme NOTIFY appearanceChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY appearanceChanged)
    Q_PROPERTY(QString brandName READ brandName CONSTANT)
    // The sidebar's rows in tab order: {tab, title, symbol}.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)

public:
    explicit QivletSettingsRootViewModel(QObject* parent = nullptr);
    QivletSettingsRootViewModel(UserDefaults& defaults, NotificationCenter& center, QObject* parent = nullptr);
    ~QivletSettingsRootViewModel() override;

    QString selectedTab() const { return m_selectedTab; }
    QString dynamicIslandRoute() const { return m_dynamicIslandRoute; }
    QString agentSection() const { return m_agentSection; }
    bool showsPluginMarket() const { return m_showsPluginMarket; }
    QString pluginMarketSection() const { return m_pluginMarketSection; }
    bool showsUserCenter() const { return m_showsUserCenter; }
    QString userCenterSection() const { return m_userCenterSection; }
    bool showsMyDevices() const { return m_showsMyDevices; }
    bool showsDeviceDetail() const { return m_showsDeviceDetail; }
    // What the detail area shows: "pluginMarket", "myDevices" or the selected tab.
    QString detail() const;
    QString sidebarSelection() const { return m_showsPluginMarket || m_showsMyDevices ? QString() : m_selectedTab; }
    // "system" (follow the desktop), "light" or "dark".
    QString colorScheme() const;
    QLocale resolvedLocale() const;
    QString localeName() const;
    QString brandName() const { return QStringLiteral("Qivlet"); }
    static QVariantList tabs();

    // Choosing a tab (the sidebar): a new tab closes every overlay; the same tab changes nothing.
    Q_INVOKABLE void selectTab(const QString& tab);
    void setDynamicIslandRoute(const QString& route);
    void setAgentSection(const QString& section);
    // The market pane's own section changes; an unknown text changes nothing.
    void setPluginMarketSection(const QString& section);
    void setShowsUserCenter(bool shows);
    // The user centre's sidebar: a raw value of a section; any other text changes nothing.
    void setUserCenterSection(const QString& section);
    void setShowsDeviceDetail(bool shows);

    Q_INVOKABLE void openMyDevices(bool showDetail);
    Q_INVOKABLE void openPluginMarket(const QString& section);
    Q_INVOKABLE void closePluginMarket();
    Q_INVOKABLE void closeMyDevices();
    Q_INVOKABLE void openHardware(const QString& part);
    // The sidebar's user card.
    Q_INVOKABLE void openUserCenterFromSidebar();

signals:
    void changed();
    void appearanceChanged();

private:
    void observe();
    void setTab(const QString& tab);
    void closeOverlays();
    void announcePart(const QString& part, bool afterCurrentDelivery);
    void handleStudioNavigation(const QVariantMap& info);
    void handleSettingsSelectTab(const QVariantMap& info);
    void handleOpenUserCenter(const QVariantMap& info);
    void handleOpenPluginMarket(const QVariantMap& info);
    void handleOpenMyDevices(const QVariantMap& info);

    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    std::vector<NotificationCenter::Token> m_tokens;

    QString m_selectedTab = QStringLiteral("hardware");
    QString m_dynamicIslandRoute = QStringLiteral("root");
    QString m_agentSection = QStringLiteral("assistant");
    bool m_showsPluginMarket = false;
    QString m_pluginMarketSection = QStringLiteral("mine");
    bool m_showsUserCenter = false;
    QString m_userCenterSection = QStringLiteral("account");
    bool m_showsMyDevices = false;
    bool m_showsDeviceDetail = false;
};
