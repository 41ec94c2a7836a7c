#pragma once

#include "app/island/QivletSettingsStatusMessage.h"
#include "foundation/Scheduler.h"
#include "island/NimboBarExpandedModule.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class NimboBarState;

// The component library page (QivletIslandComponentLibraryPane): the expanded island's
// enabled modules in panel order, moved one place up or down or switched off, and the
// disabled ones in module order, switched on. The island settings hold the lists; the
// page keeps copies, read again after each of its edits and on every appearance
// change. Each edit also writes the island state's module list and asks the island
// bridge to apply. A refused request shows its text for 2.5 s.
class QivletIslandComponentLibraryPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application's island state (NimboBarState); without one it is not written.
    Q_PROPERTY(NimboBarState* islandState READ islandState WRITE setIslandState NOTIFY islandStateChanged)
    // One row per enabled module, in panel order: {module (raw value), title, subtitle,
    // systemImage, badge (empty for none), hasDestination, canMoveUp, canMoveDown,
    // canDisable}.
    Q_PROPERTY(QVariantList enabledModules READ enabledRows NOTIFY modulesChanged)
    // One row per disabled module, in module order: {module, title, detail, systemImage}.
    Q_PROPERTY(QVariantList disabledModules READ disabledRows NOTIFY modulesChanged)
    // The last refusal; empty while none shows.
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)

public:
    static constexpr std::chrono::milliseconds statusLifetime{2500};

    // The lists from the settings, no message; refusals clear on the standard scheduler.
    explicit QivletIslandComponentLibraryPaneModel(QObject* parent = nullptr);
    explicit QivletIslandComponentLibraryPaneModel(Scheduler& scheduler, QObject* parent = nullptr);

    NimboBarState* islandState() const { return m_state.data(); }
    void setIslandState(NimboBarState* state);

    const QList<NimboBarExpandedModule>& enabledModules() const { return m_enabled; }
    const QList<NimboBarExpandedModule>& disabledModules() const { return m_disabled; }
    QString statusMessage() const { return m_message.text().value_or(QString()); }

    // What the page shows of a module beside its title, detail and icon: the route its
    // row leads to (empty for none), its badge (empty for none) and its subtitle while
    // enabled.
    static QString destination(NimboBarExpandedModule module);
    static QString badge(NimboBarExpandedModule module);
    static QString enabledSubtitle(NimboBarExpandedModule module);

    // Each showing of the page: from now on it follows every appearance change, and it
    // reloads at once.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void reloadModules();
    // Up (-1) or down (+1) by one place; past either end, or for a module not
    // enabled, nothing is written or posted. A text that names no module does nothing.
    Q_INVOKABLE void move(const QString& module, int direction);
    void move(NimboBarExpandedModule module, int direction);
    // A row's switch. A refusal stores nothing but is still read back, written to the
    // state and applied, and shows its text.
    Q_INVOKABLE void applyEnable(const QString& module, bool enabled);
    void applyEnable(NimboBarExpandedModule module, bool enabled);
    // A row's module button: asks for its destination, if it has one.
    Q_INVOKABLE void open(const QString& module);

signals:
    void islandStateChanged();
    void modulesChanged();
    void statusMessageChanged();
    // The route the settings root should show (a route's raw value).
    void routeRequested(const QString& route);

private:
    QVariantList enabledRows() const;
    QVariantList disabledRows() const;
    void writeState(const QList<NimboBarExpandedModule>& modules);
    void postApplyRequest();

    QPointer<NimboBarState> m_state;
    QList<NimboBarExpandedModule> m_enabled;
    QList<NimboBarExpandedModule> m_disabled;
    QivletSettingsStatusMessage m_message;
    bool m_appeared = false;
};
