/*
 * Decides when the floating voice panel shows, where it sits and when it goes. install must come
 * before observe, because updateVisibility does nothing without a capsule. observe connects the
 * speech service's signals to updateVisibility, which shows the panel during recording and
 * finalising and starts a timed linger for each new commit. In the other direction, the capsule's
 * callbacks stop the recording, move the panel and remember where the user left it; that place
 * then replaces the default one. The linger count and the visibility flag have no lock, so calls
 * and timers must share one thread.
 */
#include "app/voice/VoiceHUDPanelController.h"

#include "app/voice/FloatingPanel.h"
#include "app/voice/VoiceInputFloatingHUDModel.h"
#include "foundation/Scheduler.h"
#include "platform/ScreenLayout.h"
#include "voice/NativeSpeechTranscriptionService.h"

#include <QPointer>

#include <algorithm>
#include <initializer_list>

VoiceHUDPanelController::VoiceHUDPanelController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

// Defined here, where the panel's and the capsule's types are complete; the header only declares
// them, and unique_ptr needs the full type to delete.
VoiceHUDPanelController::~VoiceHUDPanelController()
{
    // The panel shows the capsule: it goes first.
    m_panel.reset();
    m_capsule.reset();
}

void VoiceHUDPanelController::install()
{
    // A second capsule would destroy the one an existing panel was made around.
    if (m_capsule)
        return;
    // Turns null when the controller is destroyed, so a callback that comes later does nothing.
    QPointer<VoiceHUDPanelController> self(this);
    // Filled by position: the first two both stop the recording, the third moves the panel by a
    // step, the fourth stores its place.
    VoiceInputFloatingHUDModel::Callbacks callbacks{
        [self] {
            if (self)
                self->stopFromCapsule();
        },
        [self] {
            if (self)
                self->stopFromCapsule();
        },
        [self](QSizeF offset) {
            if (self)
                self->moveBy(offset);
        },
        [self] {
            if (self)
                self->rememberOrigin();
        },
    };
    m_capsule = std::make_unique<VoiceInputFloatingHUDModel>(m_services.speech, std::move(callbacks),
                                                             m_services.scheduler, m_services.reduceMotion);
}

// Returns whether there is a panel to use. If the factory gives none, nothing is stored and the
// next call tries again.
bool VoiceHUDPanelController::makePanel()
{
    if (!m_panel && m_capsule)
        m_panel = m_services.makePanel(*m_capsule);
    return m_panel != nullptr;
}

void VoiceHUDPanelController::observe()
{
    // Connecting twice would run updateVisibility twice for each signal, so a repeated call only
    // evaluates again.
    if (!m_observing) {
        m_observing = true;
        NativeSpeechTranscriptionService* speech = &m_services.speech;
        using Signal = void (NativeSpeechTranscriptionService::*)();
        for (Signal signal : std::initializer_list<Signal>{&NativeSpeechTranscriptionService::isRecordingChanged,
                            &NativeSpeechTranscriptionService::statusMessageChanged,
                            &NativeSpeechTranscriptionService::lastCommittedTextChanged})
            connect(speech, signal, this, &VoiceHUDPanelController::updateVisibility);
    }
    // Catches a recording that was already running before the signals were connected.
    updateVisibility();
}

void VoiceHUDPanelController::updateVisibility()
{
    if (!m_capsule)
        return;
    const NativeSpeechTranscriptionService& speech = m_services.speech;
    const QString committed = speech.lastCommittedText();
    // This also runs on status and recording changes, when the last text is still set. Comparing
    // it with the text already handled keeps one commit from starting a linger each time.
    const bool newCommit = !committed.isEmpty() && committed != m_lastCommittedText;
    if (!speech.isRecording() && !speech.isFinalizing() && !newCommit) {
        // The status line that follows a commit does not cut its linger short.
        if (m_pendingLingers == 0)
            orderOut();
        return;
    }
    // Made the first time it shows: most runs never dictate.
    if (!makePanel())
        return;
    // Placed only on the way from hidden to shown; otherwise a signal arriving during a drag would
    // pull the panel back.
    if (!m_wasVisible)
        position();
    m_panel->orderFront();
    m_wasVisible = true;
    if (!newCommit)
        return;
    // Stored only once a panel exists, so a commit that could not be shown still counts as new at
    // the next call.
    m_lastCommittedText = committed;
    // Every new commit keeps the panel up for its own linger; none is cancelled,
    // and the last one to end decides.
    ++m_pendingLingers;
    QPointer<VoiceHUDPanelController> self(this);
    const int linger = speech.lastCommitShortcut().isEmpty() ? kLingerMs : kCopiedLingerMs;
    // A copied text at 0 ms (3150 ms) and a plain one at 1000 ms (until 2350 ms) make the count 2.
    // At 2350 ms it falls to 1 and the panel stays; at 3150 ms it reaches 0 and the panel may go.
    m_services.scheduler.singleShot(std::chrono::milliseconds(linger), [self] {
        if (!self)
            return;
        --self->m_pendingLingers;
        // The state is read afresh, as a new recording may have begun during the linger; the panel
        // then stays for updateVisibility to take down.
        const NativeSpeechTranscriptionService& now = self->m_services.speech;
        if (self->m_pendingLingers == 0 && !now.isRecording() && !now.isFinalizing())
            self->orderOut();
    });
}

// Keeps the panel for the next show. Clearing the flag is what makes that show place it again.
void VoiceHUDPanelController::orderOut()
{
    if (m_panel)
        m_panel->orderOut();
    m_wasVisible = false;
}

// Needs m_panel, which updateVisibility ensures through makePanel. A remembered origin is clamped
// again at each show, since the screens may have changed since the drag.
void VoiceHUDPanelController::position()
{
    const QPointF origin = m_userFrameOrigin
                               ? clampedOrigin(*m_userFrameOrigin, kPanelSize, m_services.screens)
                               : defaultOrigin(m_services.mainWindow ? m_services.mainWindow() : std::nullopt,
                                               m_services.screens);
    m_panel->setFrame(QRectF(origin, kPanelSize));
}

void VoiceHUDPanelController::stopFromCapsule()
{
    NativeSpeechTranscriptionService& speech = m_services.speech;
    // A press that arrives after the recording has ended is ignored.
    if (speech.isRecording())
        speech.stopRecording(!speech.shortPressQivTypeEnabled());
}

void VoiceHUDPanelController::moveBy(QSizeF offset)
{
    if (!m_panel)
        return;
    const QRectF frame = m_panel->frame();
    // The offset is added to the current frame, so it must be the step since the last call, not
    // the distance from the drag's start. topLeft() has the smallest x and y, which in these
    // coordinates is the lower left corner.
    const QPointF moved = frame.topLeft() + QPointF(offset.width(), offset.height());
    m_panel->setFrame(QRectF(clampedOrigin(moved, frame.size(), m_services.screens), frame.size()));
}

void VoiceHUDPanelController::rememberOrigin()
{
    // Reads the frame after moveBy has clamped it, so the stored place is where the panel really
    // is.
    if (m_panel)
        m_userFrameOrigin = m_panel->frame().topLeft();
}

QPointF VoiceHUDPanelController::clampedOrigin(QPointF origin, QSizeF size, const ScreenLayout& screens)
{
    const QList<ScreenFrame> all = screens.screens();
    const QRectF rect(origin, size);
    std::optional<QRectF> visible;
    // The first overlapping screen in the list wins, even if another one holds more of the panel.
    // Frames that merely touch at an edge do not overlap.
    for (const ScreenFrame& screen : all) {
        if (screen.visibleFrame.intersects(rect)) {
            visible = screen.visibleFrame;
            break;
        }
    }
    // The panel lies off every screen, for instance after its monitor was unplugged, so it is
    // brought to another one.
    if (!visible) {
        if (const auto main = screens.mainScreen())
            visible = main->visibleFrame;
        else if (!all.isEmpty())
            visible = all.constFirst().visibleFrame;
    }
    // Bottom-left coordinates: y() is the bottom edge.
    const QRectF f = visible.value_or(kFallbackScreen);
    // Not std::clamp: with a frame larger than the screen the upper bound wins.
    const qreal x = std::min(std::max(origin.x(), f.left() + kScreenMargin), f.right() - size.width() - kScreenMargin);
    // For a visible frame of 1280 by 800 at (0, 0) and a panel of 180 by 58, x stays within 8 to
    // 1092 and y within 8 to 734; an origin of (1200, -20) becomes (1092, 8).
    const qreal y = std::min(std::max(origin.y(), f.y() + kScreenMargin), f.y() + f.height() - size.height() - kScreenMargin);
    return {x, y};
}

QPointF VoiceHUDPanelController::defaultOrigin(const std::optional<MainWindowFrame>& mainWindow,
                                               const ScreenLayout& screens)
{
    const qreal halfWidth = kPanelSize.width() / 2;
    if (mainWindow) {
        const qreal x = mainWindow->frame.center().x() - halfWidth;
        // Keeps the panel above the screen's visible bottom when the window reaches below it: with
        // the window's y at -50 and the visible bottom at 0, -32 gives way to 18. An unknown
        // screen counts as having its bottom at 0.
        const qreal floor = (mainWindow->screenVisibleFrame ? mainWindow->screenVisibleFrame->y() : 0) + kBottomGap;
        return {x, std::max(mainWindow->frame.y() + kBottomGap, floor)};
    }
    std::optional<QRectF> visible;
    if (const auto main = screens.mainScreen())
        visible = main->visibleFrame;
    else if (const auto all = screens.screens(); !all.isEmpty())
        visible = all.constFirst().visibleFrame;
    const QRectF f = visible.value_or(kFallbackScreen);
    // On a main screen of 1280 by 800 at (0, 0) this gives 640 - 90 = 550 and 18.
    return {f.center().x() - halfWidth, f.y() + kBottomGap};
}
