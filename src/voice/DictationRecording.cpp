/*
 * Collects audio chunks under a lock up to a byte limit.
 */
#include "voice/DictationRecording.h"

#include <QMutexLocker>

DictationRecording::DictationRecording(qsizetype maxBytes) : m_maxBytes(maxBytes) {}

bool DictationRecording::append(const QByteArray& pcm)
{
    {
        const QMutexLocker lock(&m_lock);
        if (m_full.load())
            return false;
        if (m_pcm.size() + pcm.size() <= m_maxBytes) {
            m_pcm += pcm;
            return true;
        }
        // Latched: with a limit of 10 and 8 held, a refused chunk of 4 also shuts out a later
        // chunk of 1, so the audio has no gap.
        m_full = true;
    }
    // Emitted after unlocking, so a directly connected slot can call take() without deadlocking.
    emit filled();
    return false;
}

QByteArray DictationRecording::take()
{
    const QMutexLocker lock(&m_lock);
    return std::exchange(m_pcm, {});
}
