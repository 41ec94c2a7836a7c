#pragma once

#include <QString>

#include <cstddef>

// How much the voice logs ("native-speech.log", "voice-relay.log") keep: a file
// moves aside to "<name>.1" at kFileBytes (TextLog's bound), a message is cut at
// kMessageCharacters, and a dictated text appears once, as an excerpt.
struct VoiceLogBounds {
    static constexpr std::size_t kFileBytes = 1024 * 1024;
    static constexpr qsizetype kMessageCharacters = 1000;
    static constexpr qsizetype kExcerptCharacters = 200;

    // The message as it goes into the log.
    static QString message(const QString& message);
    // A dictated text: itself when short, else its start and how long it was.
    static QString excerpt(const QString& text);
};
