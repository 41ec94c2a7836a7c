#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QivletIslandAppSettings;

// The island's general pane: opening at login, the task bar entry, the island's
// display and language, and the two notification preferences, each written straight
// to its stored setting; and the links to the preview pages. What it shows is
// re-read when it is created and on each island appearance change while it lives.
// Its interaction-sound switch is the island tab's own.
class QivletIslandGeneralConfigPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Bound to the stored keys: "qivlet.island.openAtLogin" (false while absent)
    // and "qivlet.island.showInDock" (true while absent).
    Q_PROPERTY(bool openAtLogin READ openAtLogin WRITE setOpenAtLogin NOTIFY changed)
    Q_PROPERTY(bool showInDock READ showInDock WRITE setShowInDock NOTIFY changed)
    // The menus: the choice's title and every case's title in order.
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY changed)
    Q_PROPERTY(QStringList displayTitles READ displayTitles CONSTANT)
    Q_PROPERTY(QString languageTitle READ languageTitle NOTIFY changed)
    Q_PROPERTY(QStringList languageTitles READ languageTitles CONSTANT)
    // Both true while absent; a change stores and announces the island's appearance once.
    Q_PROPERTY(bool replyInCompletionCard READ replyInCompletionCard WRITE setReplyInCompletionCard NOTIFY changed)
    Q_PROPERTY(bool suppressForegroundNotifications READ suppressForegroundNotifications
                   WRITE setSuppressForegroundNotifications NOTIFY changed)
    // Whether the group "更多通用" is open: closed whenever the pane is created.
    Q_PROPERTY(bool showMoreGeneral READ showMoreGeneral WRITE setShowMoreGeneral NOTIFY showMoreGeneralChanged)
    // The link rows by card: each {title, subtitle, route} (a route's raw value).
    Q_PROPERTY(QVariantList soundLinks READ soundLinks CONSTANT)
    Q_PROPERTY(QVariantList advancedLinks READ advancedLinks CONSTANT)

public:
    // Over the installed application settings (QivletIslandAppSettings::shared()).
    explicit QivletIslandGeneralConfigPaneModel(QObject* parent = nullptr);
    // Over those; without any, the two application options are only stored.
    QivletIslandGeneralConfigPaneModel(QivletIslandAppSettings* settings, QObject* parent = nullptr);

    bool openAtLogin() const;
    void setOpenAtLogin(bool open);
    bool showInDock() const;
    void setShowInDock(bool shown);
    QString displayTitle() const;
    static QStringList displayTitles();
    QString languageTitle() const;
    static QStringList languageTitles();
    bool replyInCompletionCard() const;
    void setReplyInCompletionCard(bool enabled);
    bool suppressForegroundNotifications() const;
    void setSuppressForegroundNotifications(bool enabled);
    bool showMoreGeneral() const { return m_showMoreGeneral; }
    void setShowMoreGeneral(bool open);
    static QVariantList soundLinks();
    static QVariantList advancedLinks();

    // The menus' choices, by position in the titles (another position does nothing).
    Q_INVOKABLE void chooseDisplay(int index);
    Q_INVOKABLE void chooseLanguage(int index);
    // Re-reads the menus and stores the real login state and the task bar option.
    Q_INVOKABLE void reload();

signals:
    void changed();
    void showMoreGeneralChanged();

private:
    QivletIslandAppSettings* m_settings;
    int m_displayIndex = 0;
    int m_languageIndex = 0;
    bool m_showMoreGeneral = false;
};
