#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// One decoder of the offline English model: an utterance at a time, fed 16 kHz
// mono 16-bit PCM, its hypothesis read at any moment. Not thread-safe; it is
// used by one thread. The library's console output is switched off.
class PocketsphinxDecoder {
public:
    // Null when the model in `modelDirectory` or the recogniser's library cannot be loaded.
    static std::unique_ptr<PocketsphinxDecoder> load(const QString& modelDirectory);
    ~PocketsphinxDecoder();
    PocketsphinxDecoder(const PocketsphinxDecoder&) = delete;
    PocketsphinxDecoder& operator=(const PocketsphinxDecoder&) = delete;

    // Starts an utterance, ending one that is still open.
    bool beginUtterance();
    // The hypothesis so far (words separated by spaces; empty while none).
    QString process(const QByteArray& pcm);
    // Ends the utterance; the final hypothesis.
    QString endUtterance();
    bool inUtterance() const { return m_inUtterance; }

    // The files the model needs below its folder.
    static bool hasModel(const QString& modelDirectory);

private:
    struct Handles;
    explicit PocketsphinxDecoder(std::unique_ptr<Handles> handles);
    QString hypothesis() const;

    std::unique_ptr<Handles> m_handles;
    bool m_inUtterance = false;
};
