#pragma once

#include "platform/SpeechRecognizer.h"

#include <QUrl>

#include <chrono>
#include <optional>

class Scheduler;
class SecretStore;
class UserDefaults;

// Recognition by a transcription server the user points at (a local one of the
// whisper family, or one in the cloud) over the OpenAI-compatible
// "/v1/audio/transcriptions": the whole recording goes up as one WAV when the
// audio ends, and the reply's text is the one final result. For Chinese, and
// where accuracy matters more than an offline model gives.
class TranscriptionSpeechRecognizer final : public SpeechRecognizer {
public:
    static constexpr const char* kIdentifier = "transcription";
    // The server's base URL ("https://…", or "http://" to this machine); unset: not ready.
    static constexpr const char* kBaseURLKey = "qivlet.speech.transcriptionBaseURL";
    static constexpr const char* kModelKey = "qivlet.speech.transcriptionModel";
    static constexpr const char* kDefaultModel = "whisper-1";
    // An ISO 639-1 code; unset: the language of the recording's locale; empty: the server guesses.
    static constexpr const char* kLanguageKey = "qivlet.speech.transcriptionLanguage";
    static constexpr std::chrono::seconds kTimeout{30};
    // The recording's final result is waited for this much longer than the reply,
    // so that a silent server is told as one.
    static constexpr std::chrono::seconds kGrace = kTimeout + std::chrono::seconds(5);

    struct Services {
        Scheduler& scheduler;
        UserDefaults& defaults;
        // The bearer key is read from here at each start; null: SecretStore::shared().
        SecretStore* secrets = nullptr;
        static Services standard();
    };

    explicit TranscriptionSpeechRecognizer(Services services);

    QString identifier() const override { return QString::fromLatin1(kIdentifier); }
    QList<QLocale> supportedLocales() const override { return {}; }
    bool isReady() const override { return endpoint().has_value(); }
    // No address set, one that is no URL, or plain http:// to another host.
    QString unavailableReason() const override;
    std::chrono::milliseconds finalResultGrace() const override { return kGrace; }
    std::shared_ptr<SpeechRecognitionTask> start(const QLocale& locale,
                                                 SpeechRecognitionTask::Handlers handlers) override;

    // "<base>/v1/audio/transcriptions"; nothing without a base, or for one that is
    // neither https:// nor http:// to this machine.
    std::optional<QUrl> endpoint() const;

private:
    QString baseSetting() const;

    Services m_services;
};
