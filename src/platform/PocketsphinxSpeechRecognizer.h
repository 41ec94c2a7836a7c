#pragma once

#include "platform/SpeechRecognizer.h"

#include <memory>

class PocketsphinxDecodingThread;

// The offline recogniser: the English acoustic and language model of the
// distribution's speech package, decoded on a thread of its own. Ready when the
// model is installed; English only.
class PocketsphinxSpeechRecognizer final : public SpeechRecognizer {
public:
    static constexpr const char* kIdentifier = "pocketsphinx";

    explicit PocketsphinxSpeechRecognizer(QString modelDirectory = defaultModelDirectory());
    ~PocketsphinxSpeechRecognizer() override;

    // The English model where the distribution installs it.
    static QString defaultModelDirectory();

    QString identifier() const override { return QLatin1String(kIdentifier); }
    QList<QLocale> supportedLocales() const override { return {QLocale(QLocale::English, QLocale::UnitedStates)}; }
    bool isReady() const override;
    // 1.0 s; longer until the model has loaded, which the first recording waits for.
    std::chrono::milliseconds finalResultGrace() const override;
    // Null when not ready or for a language other than English.
    std::shared_ptr<SpeechRecognitionTask> start(const QLocale& locale,
                                                 SpeechRecognitionTask::Handlers handlers) override;

private:
    QString m_modelDirectory;
    std::shared_ptr<PocketsphinxDecodingThread> m_thread;
};
