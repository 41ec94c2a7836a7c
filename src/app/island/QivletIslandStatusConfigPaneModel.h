#pragma once

#include "island/NimboBarCompactNotchModel.h"
#include "island/NimboBarLeftSlotDisplay.h"
#include "island/NimboBarRestingStateKind.h"
#include "island/NimboBarRightSlotDisplay.h"
#include "island/NimboBarState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The resting-island page (QivletIslandStatusConfigPane): the edited resting kind,
// its two slots, the light strip, the shared width and the session count, all over
// the island's stored appearance settings. It keeps nothing of its own but the
// open flag of its "更多外观" section.
//
// Every field runs its change handler only on a real change, so the synchronous
// chains that a library setter starts (its "nimbobar.island.appearanceDidChange"
// reloads the page, which sets each field to what was just stored) end there. A
// handler or card action posts the island bridge's apply request after its write.
class QivletIslandStatusConfigPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application's island state: its device and agent fields feed the preview,
    // and the width handler sets its width. Without one a default state stands in.
    Q_PROPERTY(NimboBarState* islandState READ islandState WRITE setIslandState NOTIFY islandStateChanged)
    // Raw values of the resting kind and of the edited kind's slots.
    Q_PROPERTY(QString stateKind READ stateKind WRITE setStateKind NOTIFY stateKindChanged)
    Q_PROPERTY(QString leftSlot READ leftSlot NOTIFY leftSlotChanged)
    Q_PROPERTY(QString rightSlot READ rightSlot NOTIFY rightSlotChanged)
    // The stored session count as it stands (3 while absent), following every writer.
    Q_PROPERTY(int previewSessionCount READ previewSessionCount NOTIFY previewSessionCountChanged)
    // The stored light-strip switch (on while absent), following every writer.
    Q_PROPERTY(bool lightStripEnabled READ lightStripEnabled WRITE setLightStripEnabled NOTIFY lightStripEnabledChanged)
    Q_PROPERTY(double islandWidth READ islandWidth WRITE setIslandWidth NOTIFY islandWidthChanged)
    // "300 pt": the width truncated to whole points.
    Q_PROPERTY(QString islandWidthText READ islandWidthText NOTIFY islandWidthChanged)
    Q_PROPERTY(double islandWidthMinimum READ islandWidthMinimum CONSTANT)
    Q_PROPERTY(double islandWidthMaximum READ islandWidthMaximum CONSTANT)
    Q_PROPERTY(double islandWidthStep READ islandWidthStep CONSTANT)
    Q_PROPERTY(QString islandWidthCaption READ islandWidthCaption CONSTANT)
    Q_PROPERTY(bool showMoreAppearance READ showMoreAppearance WRITE setShowMoreAppearance NOTIFY showMoreAppearanceChanged)
    // The resting capsule of the edited kind with the page's choices.
    Q_PROPERTY(NimboBarCompactNotchModel previewModel READ previewModel NOTIFY previewModelChanged)
    Q_PROPERTY(int agentStatus READ agentStatus NOTIFY previewModelChanged)
    // The option cards' raw values, in card order.
    Q_PROPERTY(QStringList leftOptions READ leftOptions CONSTANT)
    Q_PROPERTY(QStringList rightOptions READ rightOptions CONSTANT)

public:
    static constexpr double islandWidthStepPoints = 10;
    static constexpr const char* agentSessionsRoute = "agentSessions";

    // The kind and the width from storage; the rest waits for appear().
    explicit QivletIslandStatusConfigPaneModel(QObject* parent = nullptr);
    ~QivletIslandStatusConfigPaneModel() override;

    NimboBarState* islandState() const { return m_state.data(); }
    void setIslandState(NimboBarState* state);

    QString stateKind() const;
    // A text that names no kind is ignored.
    void setStateKind(const QString& kind);
    NimboBarRestingStateKind stateKindValue() const { return m_stateKind; }
    void setStateKindValue(NimboBarRestingStateKind kind);
    QString leftSlot() const;
    QString rightSlot() const;
    NimboBarLeftSlotDisplay leftSlotValue() const { return m_leftSlot; }
    NimboBarRightSlotDisplay rightSlotValue() const { return m_rightSlot; }
    int previewSessionCount() const;
    bool lightStripEnabled() const { return m_lightStripEnabled; }
    void setLightStripEnabled(bool enabled);
    double islandWidth() const { return m_islandWidth; }
    void setIslandWidth(double width);
    QString islandWidthText() const;
    static double islandWidthMinimum();
    static double islandWidthMaximum();
    static double islandWidthStep() { return islandWidthStepPoints; }
    static QString islandWidthCaption();
    bool showMoreAppearance() const { return m_showMoreAppearance; }
    void setShowMoreAppearance(bool open);
    NimboBarCompactNotchModel previewModel() const;
    int agentStatus() const;
    static QStringList leftOptions();
    static QStringList rightOptions();

    // The page came into view: from now on it follows every appearance change, and
    // it reloads from storage at once.
    Q_INVOKABLE void appear();
    // Reads kind, slots, session count, width and light strip from storage, in that
    // order; the count and the switch are written back as read.
    Q_INVOKABLE void reloadFromStorage();
    // A card's action: the option becomes the slot's choice and is stored for the
    // edited kind; an apply request follows, and a second one when the choice changed.
    // A text that names no option does nothing.
    Q_INVOKABLE void chooseLeftSlot(const QString& display);
    Q_INVOKABLE void chooseRightSlot(const QString& display);
    void chooseLeftSlot(NimboBarLeftSlotDisplay display);
    void chooseRightSlot(NimboBarRightSlotDisplay display);
    // The "Agent 会话" row: asks the settings root for its agent-sessions page.
    Q_INVOKABLE void openAgentSessions();

signals:
    void islandStateChanged();
    void stateKindChanged();
    void leftSlotChanged();
    void rightSlotChanged();
    void previewSessionCountChanged();
    void lightStripEnabledChanged();
    void islandWidthChanged();
    void showMoreAppearanceChanged();
    void previewModelChanged();
    // The route the settings root should show (a route's raw value).
    void routeRequested(const QString& route);

private:
    NimboBarState& deviceState() const;
    void postApplyRequest();
    // The two fields over user defaults: the value as stored (with the field's own
    // default while absent), and an outside write's change handler.
    static qint64 storedSessionCount();
    static bool storedLightStrip();
    void followDefault(const QString& key);
    void assignSessionCount(qint64 count);
    void assignLightStrip(bool enabled);
    void assignIslandWidth(double width);
    bool assignLeftSlot(NimboBarLeftSlotDisplay display);
    bool assignRightSlot(NimboBarRightSlotDisplay display);

    QPointer<NimboBarState> m_state;
    QMetaObject::Connection m_stateConnection;
    NimboBarRestingStateKind m_stateKind;
    NimboBarRightSlotDisplay m_rightSlot = NimboBarRightSlotDisplay::hidden;
    NimboBarLeftSlotDisplay m_leftSlot = NimboBarLeftSlotDisplay::statusLine;
    qint64 m_previewSessionCount;
    bool m_lightStripEnabled;
    double m_islandWidth;
    bool m_showMoreAppearance = false;
    bool m_appeared = false;
    std::unique_ptr<NimboBarState> m_fallbackState;
};
