/*
 * Delays making the real audio source until start(), then forwards calls to it; stop() and
 * isRunning() never load anything.
 */
#include "platform/OnDemandAudioSource.h"

#include "platform/MediaModule.h"

OnDemandAudioSource::OnDemandAudioSource() = default;

OnDemandAudioSource::~OnDemandAudioSource() = default;

QString OnDemandAudioSource::start(Sink sink)
{
    // Once made, the source is reused by later starts.
    if (!m_source)
        m_source = MediaModule::makeAudioSource();
    if (!m_source)
        return QStringLiteral("麦克风无法开始录音：") + MediaModule::errorString();
    return m_source->start(std::move(sink));
}

void OnDemandAudioSource::stop()
{
    if (m_source)
        m_source->stop();
}

bool OnDemandAudioSource::isRunning() const { return m_source && m_source->isRunning(); }
