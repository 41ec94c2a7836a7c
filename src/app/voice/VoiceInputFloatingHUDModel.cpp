/*
 * Turns the speech service's signals into what the voice capsule shows. A change of recording
 * state or status message, or a non-empty commit, emits faceChanged, after which the view reads
 * face() and its texts afresh from the service and m_recentlyFinished. A commit raises that flag
 * and a one-shot timer lowers it, while a repeating timer resamples the bars during a recording.
 * Button presses and drags leave through the callbacks.
 */
#include "app/voice/VoiceInputFloatingHUDModel.h"

#include "foundation/Scheduler.h"
#include "ui/DesktopReduceMotion.h"
#include "voice/NativeSpeechTranscriptionService.h"

#include <QPointer>
#include <QTimeZone>

#include <cmath>

VoiceInputFloatingHUDModel::VoiceInputFloatingHUDModel(NativeSpeechTranscriptionService& speech, Callbacks callbacks,
                                                       Scheduler& scheduler, DesktopReduceMotion& reduceMotion,
                                                       QObject* parent)
    : QObject(parent)
    , m_speech(speech)
    , m_callbacks(std::move(callbacks))
    , m_scheduler(scheduler)
    , m_reduceMotion(reduceMotion)
{
    connect(&m_speech, &NativeSpeechTranscriptionService::isRecordingChanged, this, [this] {
        emit faceChanged();
        updateMeter();
    });
    // Nothing connected here announces finalising by itself, so a new status message also makes
    // the view read isFinalizing() again.
    connect(&m_speech, &NativeSpeechTranscriptionService::statusMessageChanged, this,
            &VoiceInputFloatingHUDModel::faceChanged);
    connect(&m_speech, &NativeSpeechTranscriptionService::lastCommittedTextChanged, this,
            &VoiceInputFloatingHUDModel::onCommittedTextChanged);
    // The reduceMotion property has barHeightsChanged as its notifier. Sampling here, even with no
    // recording running, swaps the wave for flat bars or back, and that change of heights emits
    // the signal.
    connect(&m_reduceMotion, &DesktopReduceMotion::reduceMotionChanged, this, [this] {
        sampleBars();
        updateMeter();
    });
    sampleBars();
    // Catches a recording that was already running at construction, for which no change signal
    // would arrive.
    updateMeter();
}

VoiceInputFloatingHUDModel::~VoiceInputFloatingHUDModel()
{
    for (quint64 id : m_flashTimers)
        m_scheduler.cancel(id);
    // The repeating callback holds a plain this, so it must not outlive the model. Zero stands for
    // no timer.
    if (m_meterTimer)
        m_scheduler.cancel(m_meterTimer);
}

bool VoiceInputFloatingHUDModel::isVisible() const
{
    return m_speech.isRecording() || m_speech.isFinalizing() || m_recentlyFinished;
}

QString VoiceInputFloatingHUDModel::face() const
{
    // The order settles overlaps: a new recording hides a flash still running, and a commit shows
    // its flash even while the service is still finalising.
    if (m_speech.isRecording())
        return QStringLiteral("recording");
    if (m_recentlyFinished)
        return QStringLiteral("recentlyFinished");
    if (m_speech.isFinalizing())
        return QStringLiteral("finalising");
    return QStringLiteral("hidden");
}

QString VoiceInputFloatingHUDModel::faceText() const
{
    const QString current = face();
    if (current == QLatin1String("recentlyFinished"))
        return m_speech.lastCommitShortcut().isEmpty() ? QStringLiteral("Done") : QStringLiteral("已复制");
    if (current == QLatin1String("finalising"))
        return QStringLiteral("Thinking");
    return {};
}

QString VoiceInputFloatingHUDModel::faceDetail() const
{
    if (face() != QLatin1String("recentlyFinished") || m_speech.lastCommitShortcut().isEmpty())
        return {};
    return QStringLiteral("按 %1 粘贴").arg(m_speech.lastCommitShortcut());
}

bool VoiceInputFloatingHUDModel::reduceMotion() const { return m_reduceMotion.reduceMotion(); }

void VoiceInputFloatingHUDModel::cancel()
{
    if (m_callbacks.onCancel)
        m_callbacks.onCancel();
}

void VoiceInputFloatingHUDModel::confirm()
{
    if (m_callbacks.onConfirm)
        m_callbacks.onConfirm();
}

void VoiceInputFloatingHUDModel::dragChanged(qreal totalWidth, qreal totalHeight)
{
    // A drag begins once it has moved a point.
    if (!m_dragging && std::hypot(totalWidth, totalHeight) < 1)
        return;
    // Moves too small to start a drag are not lost: the stored translation stays at zero until
    // now, so the first movement reported covers the whole way so far.
    m_dragging = true;
    // Turns running totals into steps and flips y. Totals of (3, 4) and then (5, 10) give
    // movements of (3, -4) and (2, -6), negative y being downwards.
    const QSizeF movement(totalWidth - m_dragStartTranslation.width(), m_dragStartTranslation.height() - totalHeight);
    m_dragStartTranslation = QSizeF(totalWidth, totalHeight);
    if (m_callbacks.onDragChanged)
        m_callbacks.onDragChanged(movement);
}

void VoiceInputFloatingHUDModel::dragEnded()
{
    // A press that never became a drag ends silently, so the host gets onDragEnded only after a
    // drag has begun.
    if (!m_dragging)
        return;
    m_dragging = false;
    m_dragStartTranslation = QSizeF(0, 0);
    if (m_callbacks.onDragEnded)
        m_callbacks.onDragEnded();
}

void VoiceInputFloatingHUDModel::onCommittedTextChanged()
{
    if (m_speech.lastCommittedText().isEmpty())
        return;
    m_recentlyFinished = true;
    emit faceChanged();
    // An earlier reset is not cancelled: the first commit's flash ends first.
    QPointer<VoiceInputFloatingHUDModel> self(this);
    const int flash = m_speech.lastCommitShortcut().isEmpty() ? kCommitFlashMs : kCopiedFlashMs;
    const quint64 id = m_scheduler.singleShot(std::chrono::milliseconds(flash), [self] {
        if (!self)
            return;
        self->m_flashTimers.removeFirst();
        // With two commits 500 ms apart, both without a shortcut, the first timer lowers the flag
        // at 1200 ms. The second flash thus lasts 700 ms, and its own timer stops here without
        // another signal.
        if (!self->m_recentlyFinished)
            return;
        self->m_recentlyFinished = false;
        emit self->faceChanged();
    });
    m_flashTimers << id;
}

// The sine is shifted from -1..1 to 0..1, so a moving bar stays between 5 and 19 points; bar 0 at
// second 0 stands at 5 + 14 * 0.5 = 12. The 0.7 radians between neighbours make the swing travel
// along the row.
qreal VoiceInputFloatingHUDModel::barHeight(int index, double seconds, bool reduceMotion)
{
    if (index == kMiddleBar)
        return 18;
    if (reduceMotion)
        return 8;
    return 5 + 14 * (0.5 + 0.5 * std::sin(8 * seconds + 0.7 * index));
}

double VoiceInputFloatingHUDModel::secondsSinceReferenceDate(const QDateTime& time)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return double(reference.msecsTo(time)) / 1000.0;
}

void VoiceInputFloatingHUDModel::sampleBars()
{
    const bool reduce = reduceMotion();
    // Reduced motion does not depend on the time, so repeated samples come out equal and the
    // comparison below keeps them from signalling.
    const double seconds = reduce ? 0 : secondsSinceReferenceDate(m_scheduler.clock().now());
    QList<qreal> heights;
    heights.reserve(kBarCount);
    for (int i = 0; i < kBarCount; ++i)
        heights << barHeight(i, seconds, reduce);
    if (heights == m_barHeights)
        return;
    m_barHeights = heights;
    emit barHeightsChanged();
}

// The meter only moves while it is shown (the recording face) and motion is not reduced.
void VoiceInputFloatingHUDModel::updateMeter()
{
    const bool running = m_speech.isRecording() && !reduceMotion();
    // A timer exists exactly when the meter should run, so there is nothing to do. This keeps
    // repeated signals from starting a second timer.
    if (running == (m_meterTimer != 0))
        return;
    if (!running) {
        m_scheduler.cancel(m_meterTimer);
        m_meterTimer = 0;
        return;
    }
    // Samples at once instead of waiting out the first period, which is 1000 / 24 = 41 ms in whole
    // numbers.
    sampleBars();
    m_meterTimer = m_scheduler.repeating(std::chrono::milliseconds(1000 / kFramesPerSecond), [this] { sampleBars(); },
                                         Scheduler::Precision::Precise);
}
