/*
 * Gates recordings on an installed model and a supported language, then gives each its own task on
 * one shared decoding thread. The thread object exists from construction, but the model loads only
 * with the first recording.
 */
#include "platform/PocketsphinxSpeechRecognizer.h"

#include "platform/PocketsphinxDecoder.h"
#include "platform/PocketsphinxDecodingThread.h"
#include "platform/PocketsphinxRecognitionTask.h"

#include <QDir>

PocketsphinxSpeechRecognizer::PocketsphinxSpeechRecognizer(QString modelDirectory)
    : m_modelDirectory(std::move(modelDirectory))
    , m_thread(std::make_shared<PocketsphinxDecodingThread>(m_modelDirectory))
{
}

PocketsphinxSpeechRecognizer::~PocketsphinxSpeechRecognizer() = default;

QString PocketsphinxSpeechRecognizer::defaultModelDirectory()
{
    return QDir(QStringLiteral(QIVLET_POCKETSPHINX_MODELDIR)).filePath(QStringLiteral("en-us"));
}

std::chrono::milliseconds PocketsphinxSpeechRecognizer::finalResultGrace() const
{
    using namespace std::chrono_literals;
    return m_thread->hasLoaded() ? 1000ms : 5000ms;
}

bool PocketsphinxSpeechRecognizer::isReady() const { return PocketsphinxDecoder::hasModel(m_modelDirectory); }

std::shared_ptr<SpeechRecognitionTask> PocketsphinxSpeechRecognizer::start(const QLocale& locale,
                                                                           SpeechRecognitionTask::Handlers handlers)
{
    if (!isReady() || !supportsLocale(locale))
        return nullptr;
    // Sharing the thread means the model loads once and recordings decode one after another; a
    // task also keeps the thread alive if it outlasts this recogniser.
    return std::make_shared<PocketsphinxRecognitionTask>(m_thread, std::move(handlers));
}
