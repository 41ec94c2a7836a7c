#pragma once

#include "navigation/QivletDynamicIslandConfigSection.h"
#include "navigation/QivletDynamicIslandSettingsRoute.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The island tab's pane: the page shown for the route the settings root keeps, where
// that page's back action leads, the root page's section, and the preview pages'
// texts, two switches and session-count stepper, all over the stored settings.
// The route is the settings root's: the model shows the one it is given and asks
// for another with routeRequested. The section lives and dies with the model, so a
// pane created anew starts at notchConfig.
class QivletDynamicIslandSettingsPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The route's raw value; a text that names no route is ignored.
    Q_PROPERTY(QString route READ route WRITE setRoute NOTIFY routeChanged)
    Q_PROPERTY(bool isRootPage READ isRootPage NOTIFY routeChanged)
    // Where the page's back action leads (a route's raw value); empty on the root page.
    Q_PROPERTY(QString backTarget READ backTarget NOTIFY routeChanged)
    // The preview pages' frame title and cards; empty on every other page. A card is
    // {title, rows}; a row is {kind, title, ...}: "placeholder" (detail), "session"
    // (badge, tint: "orange", "accentBlue" or "secondaryText"), "sessionCount",
    // "hoverSwitch" and "soundSwitch" (subtitle). Rows of a card are divided.
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY routeChanged)
    Q_PROPERTY(QVariantList previewCards READ previewCards NOTIFY routeChanged)

    // The root page's section's raw value; a text that names no section is ignored.
    Q_PROPERTY(QString configSection READ configSection WRITE setConfigSection NOTIFY configSectionChanged)
    // The section picker's segments: each {section: raw value, title, subtitle}, in section order.
    Q_PROPERTY(QVariantList segments READ segments CONSTANT)

    // The sound page's switch: on while the stored "soundMuted" is not true.
    Q_PROPERTY(bool soundOn READ soundOn WRITE setSoundOn NOTIFY soundOnChanged)
    // The display page's switch over the stored hover-expand setting.
    Q_PROPERTY(bool hoverExpandEnabled READ hoverExpandEnabled WRITE setHoverExpandEnabled NOTIFY hoverExpandEnabledChanged)
    // The agent sessions page's stepper over the stored preview session count.
    Q_PROPERTY(int previewSessionCount READ previewSessionCount WRITE setPreviewSessionCount NOTIFY previewSessionCountChanged)
    Q_PROPERTY(int sessionCountMin READ sessionCountMinimum CONSTANT)
    Q_PROPERTY(int sessionCountMax READ sessionCountMaximum CONSTANT)

public:
    static constexpr int sessionCountMin = 1;
    static constexpr int sessionCountMax = 9;

    explicit QivletDynamicIslandSettingsPaneModel(QObject* parent = nullptr);

    // Where the back action of a route's page leads; none for the root page.
    static std::optional<QivletDynamicIslandSettingsRoute> backTarget(QivletDynamicIslandSettingsRoute route);

    QString route() const;
    void setRoute(const QString& route);
    bool isRootPage() const { return m_route == QivletDynamicIslandSettingsRoute::root; }
    QString backTarget() const;
    QString previewTitle() const;
    QVariantList previewCards() const;

    QString configSection() const;
    void setConfigSection(const QString& section);
    static QVariantList segments();

    bool soundOn() const;
    // Turned on: stores false under "soundMuted" and plays the interaction sound
    // once; turned off: stores true, silently. The value it shows changes nothing.
    void setSoundOn(bool on);
    bool hoverExpandEnabled() const;
    // A real change stores the setting, which posts the island's appearance change once.
    void setHoverExpandEnabled(bool enabled);
    int previewSessionCount() const;
    // Held to 1…9; a value that changes the count stores it, and the setting posts
    // the island's appearance change.
    void setPreviewSessionCount(int count);
    static int sessionCountMinimum() { return sessionCountMin; }
    static int sessionCountMaximum() { return sessionCountMax; }

    // The page's back action: asks for its back target (nothing on the root page).
    Q_INVOKABLE void back();
    // A page's link: asks for a route by its raw value (an unknown one asks nothing).
    Q_INVOKABLE void open(const QString& route);

signals:
    void routeChanged();
    // The route the settings root should show next.
    void routeRequested(const QString& route);
    void configSectionChanged();
    void soundOnChanged();
    void hoverExpandEnabledChanged();
    void previewSessionCountChanged();

private:
    QivletDynamicIslandSettingsRoute m_route = QivletDynamicIslandSettingsRoute::root;
    QivletDynamicIslandConfigSection m_configSection = QivletDynamicIslandConfigSection::notchConfig;
};
