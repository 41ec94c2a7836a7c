#pragma once

#include "voice/VoiceStatusHUDState.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;
class Scheduler;
class ScreenLayout;

// The small status panel of the voice services near the bottom centre of the
// main screen: the state it shows, whether it is ordered in and where (bottom-left
// coordinates), and its automatic hide. The window that shows it follows these.
// GUI thread only.
class VoiceStatusHUDController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "recording", "processing", "success" or "warning".
    Q_PROPERTY(QString kind READ kindName NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY visibilityChanged)
    Q_PROPERTY(bool suppressRecordingStates READ suppressRecordingStates WRITE setSuppressRecordingStates NOTIFY
                   suppressRecordingStatesChanged)
public:
    static constexpr QSizeF kPanelSize{260, 58};
    static constexpr qreal kBottomGap = 44;
    // The frame placed against when there is no screen at all.
    static constexpr QRectF kFallbackScreen{0, 0, 1440, 900};

    VoiceStatusHUDController(Scheduler& scheduler, ScreenLayout& screens, QObject* parent = nullptr);
    ~VoiceStatusHUDController() override;

    static VoiceStatusHUDController& shared();
    static void setShared(VoiceStatusHUDController* controller);  // tests; nullptr restores the default
    static VoiceStatusHUDController* create(QQmlEngine*, QJSEngine*);

    // Shows the state in front of everything; hides it `autoHideAfterSeconds` later
    // when given. Two recording-phase states are ignored while they are suppressed.
    void show(const VoiceStatusHUDState& state, std::optional<double> autoHideAfterSeconds = std::nullopt);
    void hide();

    // The states the floating voice panel shows instead while suppressed.
    static bool isRecordingPhaseState(const VoiceStatusHUDState& state);
    // Bottom-left origin of the panel on a screen's visible frame (none: no screen).
    static QPointF placement(const std::optional<QRectF>& visibleFrame);

    VoiceStatusHUDState state() const { return m_state; }
    QString kindName() const;
    QString title() const { return m_state.title; }
    QString subtitle() const { return m_state.subtitle; }
    bool isVisible() const { return m_visible; }
    // False until the first shown state (the panel is created then).
    bool hasPanel() const { return m_hasPanel; }
    QPointF origin() const { return m_origin; }
    bool hasPendingHide() const { return m_hideTimer != 0; }
    bool suppressRecordingStates() const { return m_suppressRecordingStates; }
    void setSuppressRecordingStates(bool suppress);

signals:
    void stateChanged();
    void visibilityChanged();
    // Every shown state orders the panel to the front at `origin()`, visible or not.
    void orderedFront();
    void suppressRecordingStatesChanged();

private:
    void cancelPendingHide();

    Scheduler& m_scheduler;
    ScreenLayout& m_screens;
    VoiceStatusHUDState m_state;
    QPointF m_origin;
    bool m_visible = false;
    bool m_hasPanel = false;
    bool m_suppressRecordingStates = false;
    quint64 m_hideTimer = 0;
};
