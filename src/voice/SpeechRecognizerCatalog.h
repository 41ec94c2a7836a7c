#pragma once

#include <QList>
#include <QString>

#include <memory>

class SpeechRecognizer;
class UserDefaults;

// The speech recognition backends this build has, and the one the user chose
// under "qivlet.speech.recognizer" (a text naming a backend's identifier):
// "pocketsphinx" (offline, English) unless another is stored.
class SpeechRecognizerCatalog {
public:
    static constexpr const char* kChoiceKey = "qivlet.speech.recognizer";
    static constexpr const char* kDefaultChoice = "pocketsphinx";

    // A backend of the same identifier is replaced.
    void add(std::shared_ptr<SpeechRecognizer> recognizer);
    SpeechRecognizer* find(const QString& identifier) const;

    // The stored choice; the default when none or no text is stored.
    static QString chosenIdentifier(const UserDefaults& defaults);
    // The chosen backend; null when this build has no backend of that name.
    SpeechRecognizer* chosen(const UserDefaults& defaults) const;

    // The application's backends.
    static SpeechRecognizerCatalog& standard();

private:
    QList<std::shared_ptr<SpeechRecognizer>> m_recognizers;
};
