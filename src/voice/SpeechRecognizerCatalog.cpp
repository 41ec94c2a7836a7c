/*
 * Keeps the recognition backends by identifier and finds the one named in the user's defaults.
 * standard() fills the application's list through add on first use, and chosen resolves the stored
 * name through find.
 */
#include "voice/SpeechRecognizerCatalog.h"

#include "foundation/UserDefaults.h"
#include "platform/PocketsphinxSpeechRecognizer.h"
#include "platform/SpeechRecognizer.h"
#include "voice/TranscriptionSpeechRecognizer.h"

void SpeechRecognizerCatalog::add(std::shared_ptr<SpeechRecognizer> recognizer)
{
    if (!recognizer)
        return;
    const QString identifier = recognizer->identifier();
    // Removing first keeps identifiers unique. A pointer that find gave out for the replaced
    // backend dangles unless someone else shares its ownership.
    m_recognizers.removeIf([&](const auto& r) { return r->identifier() == identifier; });
    m_recognizers.append(std::move(recognizer));
}

SpeechRecognizer* SpeechRecognizerCatalog::find(const QString& identifier) const
{
    for (const auto& recognizer : m_recognizers)
        if (recognizer->identifier() == identifier)
            return recognizer.get();
    return nullptr;
}

QString SpeechRecognizerCatalog::chosenIdentifier(const UserDefaults& defaults)
{
    return defaults.string(QLatin1String(kChoiceKey)).value_or(QLatin1String(kDefaultChoice));
}

SpeechRecognizer* SpeechRecognizerCatalog::chosen(const UserDefaults& defaults) const
{
    // A stored name without a backend gives null instead of falling back to the default, so
    // callers must check.
    return find(chosenIdentifier(defaults));
}

SpeechRecognizerCatalog& SpeechRecognizerCatalog::standard()
{
    // The backends join here as they are built.
    static SpeechRecognizerCatalog catalog = [] {
        SpeechRecognizerCatalog backends;
        backends.add(std::make_shared<PocketsphinxSpeechRecognizer>());
        backends.add(std::make_shared<TranscriptionSpeechRecognizer>(TranscriptionSpeechRecognizer::Services::standard()));
        return backends;
    }();
    return catalog;
}
