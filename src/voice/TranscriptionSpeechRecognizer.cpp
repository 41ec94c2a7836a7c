/*
 * Builds recognition tasks from the user's settings, which are read again at each start, so a
 * change applies from the next recording. The endpoint decides both readiness and whether start
 * gives a task; the reason for being unavailable is worked out separately from the same base
 * setting. Starting sends nothing, since the task makes its request when the audio ends.
 */
#include "voice/TranscriptionSpeechRecognizer.h"

#include "cloud/CloudApiBase.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "voice/TranscriptionRecognitionTask.h"

TranscriptionSpeechRecognizer::Services TranscriptionSpeechRecognizer::Services::standard()
{
    return Services{Scheduler::standard(), UserDefaults::standard()};
}

// The scheduler and the defaults are held by reference and must outlive the recognizer; the
// scheduler must outlive its tasks as well.
TranscriptionSpeechRecognizer::TranscriptionSpeechRecognizer(Services services) : m_services(services) {}

QString TranscriptionSpeechRecognizer::baseSetting() const
{
    return CloudApiBase::normalizeAPIBase(m_services.defaults.string(QLatin1String(kBaseURLKey)).value_or(QString()));
}

std::optional<QUrl> TranscriptionSpeechRecognizer::endpoint() const
{
    const QString base = baseSetting();
    if (base.isEmpty())
        return std::nullopt;
    const QUrl url(base + QStringLiteral("/v1/audio/transcriptions"), QUrl::StrictMode);
    if (!CloudApiBase::permits(url))
        return std::nullopt;
    return url;
}

// Empty when an endpoint exists. Otherwise the tests go from no address to a malformed one, and
// what is left is a well-formed address that CloudApiBase::permits refused.
QString TranscriptionSpeechRecognizer::unavailableReason() const
{
    if (endpoint())
        return {};
    const QString base = baseSetting();
    if (base.isEmpty())
        return QStringLiteral("还没有设置转写服务的地址（%1）。").arg(QLatin1String(kBaseURLKey));
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
            && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0))
        return QStringLiteral("转写服务的地址 %1 无效。").arg(base);
    return QStringLiteral("转写服务的地址 %1 不安全，已拒绝：其他主机请用 https://，http:// 只用于本机。").arg(base);
}

std::shared_ptr<SpeechRecognitionTask> TranscriptionSpeechRecognizer::start(const QLocale& locale,
                                                                            SpeechRecognitionTask::Handlers handlers)
{
    const std::optional<QUrl> url = endpoint();
    if (!url)
        return nullptr;
    const UserDefaults& defaults = m_services.defaults;
    QString model = defaults.string(QLatin1String(kModelKey)).value_or(QString()).trimmed();
    if (model.isEmpty())
        model = QString::fromLatin1(kDefaultModel);
    const std::optional<QString> language = defaults.string(QLatin1String(kLanguageKey));
    // The C locale and AnyLanguage name no real language, so they give an empty code and the field
    // is left out of the request.
    const bool named = locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
    SecretStore& secrets = m_services.secrets ? *m_services.secrets : SecretStore::shared();

    TranscriptionRecognitionTask::Request request{
        *url, model,
        language ? language->trimmed() : (named ? QLocale::languageToCode(locale.language()) : QString()),
        secrets.value(SecretKeys::speechTranscriptionKey()).trimmed(), kTimeout};
    // The task takes a weak pointer to itself when it sends, so it has to be created as a
    // shared_ptr.
    return std::make_shared<TranscriptionRecognitionTask>(m_services.scheduler, std::move(request),
                                                          std::move(handlers));
}
