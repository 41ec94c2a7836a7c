#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NimboBarState;

// The expanded-island section of the island tab (QivletIslandBehaviorConfigPane):
// the three hover switches over their stored keys, the hover delay, the shared width
// shown read-only, and the open flag of "交互与更多". The switches and the delay are
// stored at once and announced with the island's appearance change; the page never
// asks the island bridge to apply. Each showing and each appearance change copies
// the stored width and module list into the island state, which the preview draws.
class QivletIslandBehaviorConfigPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The application's island state (NimboBarState); without one nothing is copied.
    Q_PROPERTY(NimboBarState* islandState READ islandState WRITE setIslandState NOTIFY islandStateChanged)
    // The stored switches (on while absent), following every writer.
    Q_PROPERTY(bool hoverExpandEnabled READ hoverExpandEnabled WRITE setHoverExpandEnabled NOTIFY hoverExpandEnabledChanged)
    Q_PROPERTY(bool autoCollapseOnLeave READ autoCollapseOnLeave WRITE setAutoCollapseOnLeave NOTIFY autoCollapseOnLeaveChanged)
    Q_PROPERTY(bool hapticFeedbackEnabled READ hapticFeedbackEnabled WRITE setHapticFeedbackEnabled NOTIFY hapticFeedbackEnabledChanged)
    // Milliseconds as last read; a set is the slider's move.
    Q_PROPERTY(double hoverExpandDelayMs READ hoverExpandDelayMs WRITE setHoverExpandDelayMs NOTIFY hoverExpandDelayMsChanged)
    // "1.5 s", with a full stop in every language.
    Q_PROPERTY(QString delayText READ delayText NOTIFY hoverExpandDelayMsChanged)
    Q_PROPERTY(double delayMinimum READ delayMinimum CONSTANT)
    Q_PROPERTY(double delayMaximum READ delayMaximum CONSTANT)
    Q_PROPERTY(double delayStep READ delayStep CONSTANT)
    // The shared width as last read, and "450 pt" (cut to whole points).
    Q_PROPERTY(double islandWidth READ islandWidth NOTIFY islandWidthChanged)
    Q_PROPERTY(QString widthText READ widthText NOTIFY islandWidthChanged)
    Q_PROPERTY(bool showMoreInteraction READ showMoreInteraction WRITE setShowMoreInteraction NOTIFY showMoreInteractionChanged)

public:
    static constexpr double delayMin = 100;
    static constexpr double delayMax = 2000;
    static constexpr double delayStepMs = 100;
    static constexpr const char* componentLibraryRoute = "componentLibrary";
    static constexpr const char* displayRoute = "display";

    // The width and the delay from storage; the rest waits for appeared().
    explicit QivletIslandBehaviorConfigPaneModel(QObject* parent = nullptr);

    NimboBarState* islandState() const { return m_state.data(); }
    void setIslandState(NimboBarState* state);

    bool hoverExpandEnabled() const { return m_hoverExpandEnabled; }
    bool autoCollapseOnLeave() const { return m_autoCollapseOnLeave; }
    bool hapticFeedbackEnabled() const { return m_hapticFeedbackEnabled; }
    // A new value is stored under the switch's key, then the appearance change posted.
    void setHoverExpandEnabled(bool enabled);
    void setAutoCollapseOnLeave(bool enabled);
    void setHapticFeedbackEnabled(bool enabled);

    double hoverExpandDelayMs() const { return m_hoverExpandDelayMs; }
    // Through the island settings' setter alone (cut to whole milliseconds); the value
    // shown is then what they read back.
    void setHoverExpandDelayMs(double ms);
    QString delayText() const;
    static double delayMinimum() { return delayMin; }
    static double delayMaximum() { return delayMax; }
    static double delayStep() { return delayStepMs; }

    double islandWidth() const { return m_islandWidth; }
    QString widthText() const;
    bool showMoreInteraction() const { return m_showMoreInteraction; }
    void setShowMoreInteraction(bool open);

    // Each showing of the pane: from now on it follows every appearance change, and it
    // reloads at once.
    Q_INVOKABLE void appeared();
    // Width, delay, then the state's width and module list, in that order.
    Q_INVOKABLE void reloadFromStorage();
    // The "组件库" and "显示与布局" rows.
    Q_INVOKABLE void openComponentLibrary();
    Q_INVOKABLE void openDisplay();

signals:
    void islandStateChanged();
    void hoverExpandEnabledChanged();
    void autoCollapseOnLeaveChanged();
    void hapticFeedbackEnabledChanged();
    void hoverExpandDelayMsChanged();
    void islandWidthChanged();
    void showMoreInteractionChanged();
    // The route the settings root should show (a route's raw value).
    void routeRequested(const QString& route);

private:
    void followDefault(const QString& key);
    void readSwitches();
    void assignWidth(double width);
    void assignDelay(double ms);

    QPointer<NimboBarState> m_state;
    bool m_hoverExpandEnabled = true;
    bool m_autoCollapseOnLeave = true;
    bool m_hapticFeedbackEnabled = true;
    double m_hoverExpandDelayMs;
    double m_islandWidth;
    bool m_showMoreInteraction = false;
    bool m_appeared = false;
};
