/*
 * Supplies the general voice page with texts, indexes and choices read from the store, the relay
 * and the speech service at each reading, and passes the page's presses back to them. The
 * constructor funnels their change signals into the single `changed`, so one signal from a service
 * makes the page re-read each property that it notifies. The one thing remembered here is
 * m_lastPress, which picks whose message the feedback line shows. toggleRecording and
 * recheckPermissions set it and emit `changed` themselves, because no service signal covers it.
 */
#include "app/voice/QivletVoiceGeneralConfigPaneModel.h"

#include "app/diagnostics/MissingMicrophone.h"
#include "navigation/StudioNavigationRouter.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceInputStore.h"
#include "voice/VoiceRelayService.h"

#include <QVariantMap>

#include <algorithm>

namespace {

// The switch has no default, so a compiler can warn here when a retention is added without a
// label.
QString retentionLabel(VoiceHistoryRetention retention)
{
    switch (retention) {
    case VoiceHistoryRetention::forever: return QStringLiteral("永远");
    case VoiceHistoryRetention::days7: return QStringLiteral("7 天");
    case VoiceHistoryRetention::days30: return QStringLiteral("30 天");
    case VoiceHistoryRetention::never: return QStringLiteral("不保存");
    }
    // Reached only by a value outside the enumerators above; its label is empty.
    return {};
}

}  // namespace

QivletVoiceGeneralConfigPaneModel::QivletVoiceGeneralConfigPaneModel(QObject* parent)
    : QivletVoiceGeneralConfigPaneModel(VoiceInputStore::shared(), VoiceRelayService::shared(),
                                        NativeSpeechTranscriptionService::shared(), parent)
{
}

// Keeps references, so the store, the relay and the speech service must outlive this object. The
// other constructor delegates here, which keeps the connections in one place.
QivletVoiceGeneralConfigPaneModel::QivletVoiceGeneralConfigPaneModel(VoiceInputStore& store,
                                                                     VoiceRelayService& voiceRelay,
                                                                     NativeSpeechTranscriptionService& nativeSpeech,
                                                                     QObject* parent)
    : QObject(parent), m_store(store), m_relay(voiceRelay), m_speech(nativeSpeech)
{
    connect(&m_store, &VoiceInputStore::retentionChanged, this, &QivletVoiceGeneralConfigPaneModel::changed);
    connect(&m_relay, &VoiceRelayService::stateChanged, this, &QivletVoiceGeneralConfigPaneModel::changed);
    connect(&m_speech, &NativeSpeechTranscriptionService::isRecordingChanged, this,
            &QivletVoiceGeneralConfigPaneModel::changed);
    connect(&m_speech, &NativeSpeechTranscriptionService::transcriptPreviewChanged, this,
            &QivletVoiceGeneralConfigPaneModel::changed);
    connect(&m_speech, &NativeSpeechTranscriptionService::lastCommittedTextChanged, this,
            &QivletVoiceGeneralConfigPaneModel::changed);
    // A braced list in a range-for needs one element type, so a signal added here must have the
    // same signature as these two.
    for (auto signal : {&NativeSpeechTranscriptionService::statusMessageChanged,
                        &NativeSpeechTranscriptionService::lastPermissionCheckSummaryChanged})
        connect(&m_speech, signal, this, &QivletVoiceGeneralConfigPaneModel::changed);
    connect(&m_speech, &NativeSpeechTranscriptionService::microphoneGrantedChanged, this,
            &QivletVoiceGeneralConfigPaneModel::changed);
}

// A running recording comes before the last committed text; otherwise the previous result would
// stay on screen during a new trial. With "abc" committed earlier and nothing heard yet, the line
// shows the placeholder, not "abc".
QString QivletVoiceGeneralConfigPaneModel::resultText() const
{
    if (m_speech.isRecording())
        return m_speech.transcriptPreview().isEmpty() ? QStringLiteral("暂无转写") : m_speech.transcriptPreview();
    if (!m_speech.lastCommittedText().isEmpty())
        return m_speech.lastCommittedText();
    return QStringLiteral("点击下方按钮试录，转写会写入历史并同步到展开岛虚拟键盘。");
}

// Takes its branches in the same order as resultText; change both together, or a text gets the
// look of another. The placeholder of a recording without a preview counts as "preview" too.
QString QivletVoiceGeneralConfigPaneModel::resultStyle() const
{
    if (m_speech.isRecording())
        return QStringLiteral("preview");
    return m_speech.lastCommittedText().isEmpty() ? QStringLiteral("hint") : QStringLiteral("committed");
}

QString QivletVoiceGeneralConfigPaneModel::recordButtonTitle() const
{
    return m_speech.isRecording() ? QStringLiteral("结束并写入") : QStringLiteral("试录");
}

QString QivletVoiceGeneralConfigPaneModel::pressFeedback() const
{
    // The press only selects the source. The text is read from the service each time, so the line
    // follows later changes without another press.
    switch (m_lastPress) {
    case Press::none:
        return {};
    case Press::trial:
        // The microphone is asked first, so its absence hides whatever status message the service
        // has.
        if (!m_speech.microphoneGranted())
            return MissingMicrophone::statusText()
                   + QStringLiteral("，无法试录：接好麦克风、确认音频服务（PulseAudio 或 PipeWire）在运行后再试。");
        // Why the service did not start: speech recognition not ready, a language it lacks.
        return m_speech.statusMessage();
    case Press::recheck:
        return m_speech.lastPermissionCheckSummary();
    }
    return {};
}

QString QivletVoiceGeneralConfigPaneModel::routeSummary() const { return m_relay.activeRouteSummary(); }

QString QivletVoiceGeneralConfigPaneModel::relayStatus() const { return m_relay.statusMessage(); }

// Both this and chooseRetention count places in allCases, so an index read here can be given back
// there. A value that is not in the list gives the list's size, one past the last choice.
int QivletVoiceGeneralConfigPaneModel::retentionIndex() const
{
    const auto& cases = VoiceHistoryRetentions::allCases;
    return int(std::find(cases.begin(), cases.end(), m_store.retention()) - cases.begin());
}

QVariantList QivletVoiceGeneralConfigPaneModel::retentionChoices()
{
    QVariantList choices;
    for (const VoiceHistoryRetention retention : VoiceHistoryRetentions::allCases)
        choices << QVariantMap{{QStringLiteral("value"), VoiceHistoryRetentions::rawValue(retention)},
                               {QStringLiteral("label"), retentionLabel(retention)}};
    return choices;
}

void QivletVoiceGeneralConfigPaneModel::toggleRecording()
{
    // Read before the toggle, which can change it. Idle before and still idle after means the
    // trial did not start, so the press is kept as `trial`; ending a running recording makes
    // `starting` false and clears the feedback.
    const bool starting = !m_speech.isRecording();
    m_speech.toggleRecordingFromVoiceKey();
    // Only a trial that did not start has something to say; its result line speaks otherwise.
    m_lastPress = starting && !m_speech.isRecording() ? Press::trial : Press::none;
    emit changed();
}

void QivletVoiceGeneralConfigPaneModel::recheckPermissions()
{
    // Set before the calls below, so that a `changed` passed on from a service during them already
    // shows the check's summary.
    m_lastPress = Press::recheck;
    m_relay.refreshPermissions(false, true);
    // The answer names the microphone.
    m_speech.needMicrophoneState();
    m_speech.refreshPermissions(false, true);
    // Needed even if no service signalled: the feedback line also depends on m_lastPress.
    emit changed();
}

void QivletVoiceGeneralConfigPaneModel::chooseRetention(int index)
{
    const auto& cases = VoiceHistoryRetentions::allCases;
    // The lower bound is tested before the cast to std::size_t, where -1 would become a huge
    // index. Nothing is emitted here; the page hears of the new choice through the store's
    // retentionChanged.
    if (index >= 0 && index < int(cases.size()))
        m_store.setRetention(cases[std::size_t(index)]);
}

void QivletVoiceGeneralConfigPaneModel::openUserCenterSettings()
{
    StudioNavigationRouter::openUserCenter(QivletUserCenterSection::settings);
}

void QivletVoiceGeneralConfigPaneModel::configureVoiceKey()
{
    StudioNavigationRouter::selectSettingsTab(QivletSettingsTab::hardware);
    StudioNavigationRouter::navigate(StudioNavigationSection::voice);
}
