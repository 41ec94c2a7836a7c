/*
 * Keeps the panel's state, position and visibility, and announces changes by signals. A call to
 * show passes the suppression check, drops the earlier hide timer, stores state and origin, then
 * emits, so receivers read current values. Hiding, by call or by timer, keeps the last state and
 * only clears the visible flag.
 */
#include "voice/VoiceStatusHUDController.h"

#include "foundation/Scheduler.h"
#include "platform/ScreenLayout.h"

#include <QPointer>
#include <QQmlEngine>

#include <cmath>

namespace {
// Not owned: whoever sets it must clear it before destroying the controller.
VoiceStatusHUDController* g_override = nullptr;
}

VoiceStatusHUDController::VoiceStatusHUDController(Scheduler& scheduler, ScreenLayout& screens, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_screens(screens)
{
}

VoiceStatusHUDController::~VoiceStatusHUDController() { cancelPendingHide(); }

VoiceStatusHUDController& VoiceStatusHUDController::shared()
{
    if (g_override)
        return *g_override;
    // Built on the first call made without an override, and never deleted.
    static auto* instance = new VoiceStatusHUDController(Scheduler::standard(), ScreenLayout::standard());
    return *instance;
}

void VoiceStatusHUDController::setShared(VoiceStatusHUDController* controller) { g_override = controller; }

VoiceStatusHUDController* VoiceStatusHUDController::create(QQmlEngine*, QJSEngine*)
{
    VoiceStatusHUDController& controller = shared();
    // The engine must not delete an object that C++ code also reaches through shared().
    QQmlEngine::setObjectOwnership(&controller, QQmlEngine::CppOwnership);
    return &controller;
}

bool VoiceStatusHUDController::isRecordingPhaseState(const VoiceStatusHUDState& state)
{
    using Kind = VoiceStatusHUDState::Kind;
    // Title and subtitle are compared too, so a recording state with other wording is still shown
    // during suppression. Changing these texts where the states are made requires changing them
    // here.
    return state == VoiceStatusHUDState{Kind::recording, QStringLiteral("录音中"), QStringLiteral("再次按语音键结束")}
           || state
                  == VoiceStatusHUDState{Kind::processing, QStringLiteral("本地识别中"),
                                         QStringLiteral("正在整理语音文本")};
}

QPointF VoiceStatusHUDController::placement(const std::optional<QRectF>& visibleFrame)
{
    const QRectF r = visibleFrame.value_or(kFallbackScreen);
    // The fallback frame gives x = 720 - 130 = 590 and y = 0 + 44 = 44.
    return {r.center().x() - kPanelSize.width() / 2, r.y() + kBottomGap};
}

QString VoiceStatusHUDController::kindName() const
{
    switch (m_state.kind) {
    case VoiceStatusHUDState::Kind::recording: return QStringLiteral("recording");
    case VoiceStatusHUDState::Kind::processing: return QStringLiteral("processing");
    case VoiceStatusHUDState::Kind::success: return QStringLiteral("success");
    case VoiceStatusHUDState::Kind::warning: return QStringLiteral("warning");
    }
    return {};
}

void VoiceStatusHUDController::show(const VoiceStatusHUDState& state, std::optional<double> autoHideAfterSeconds)
{
    // Returning before the cancel leaves a panel already on screen with its own hide timer
    // running.
    if (m_suppressRecordingStates && isRecordingPhaseState(state))
        return;
    cancelPendingHide();
    // The first show counts as a change even if the state equals the default one.
    const bool changed = !m_hasPanel || !(state == m_state);
    m_state = state;
    m_hasPanel = true;
    std::optional<QRectF> visible;
    // Looked up on every show, so the panel follows a changed screen layout the next time it
    // appears.
    if (auto main = m_screens.mainScreen())
        visible = main->visibleFrame;
    else if (const auto all = m_screens.screens(); !all.isEmpty())
        visible = all.constFirst().visibleFrame;
    m_origin = placement(visible);
    if (changed)
        emit stateChanged();
    if (!m_visible) {
        m_visible = true;
        emit visibilityChanged();
    }
    emit orderedFront();
    if (autoHideAfterSeconds) {
        // Negative delays become zero; 1.5 seconds becomes 1500 ms.
        const auto delay = std::chrono::milliseconds(std::llround(std::max(0.0, *autoHideAfterSeconds) * 1000));
        QPointer<VoiceStatusHUDController> self(this);
        m_hideTimer = m_scheduler.singleShot(delay, [self] {
            if (!self)
                return;
            // The timer has fired, so its id is cleared first and hide() has nothing to cancel.
            self->m_hideTimer = 0;
            self->hide();
        });
    }
}

void VoiceStatusHUDController::hide()
{
    // Runs even when the panel is already hidden, so no timer outlives this call.
    cancelPendingHide();
    if (!m_visible)
        return;
    m_visible = false;
    emit visibilityChanged();
}

void VoiceStatusHUDController::setSuppressRecordingStates(bool suppress)
{
    if (suppress == m_suppressRecordingStates)
        return;
    // Affects later calls to show; a recording state already visible stays up.
    m_suppressRecordingStates = suppress;
    emit suppressRecordingStatesChanged();
}

void VoiceStatusHUDController::cancelPendingHide()
{
    if (m_hideTimer)
        m_scheduler.cancel(m_hideTimer);
    // Zero means no timer is pending, which hasPendingHide() relies on.
    m_hideTimer = 0;
}
