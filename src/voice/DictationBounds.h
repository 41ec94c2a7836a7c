#pragma once

#include <QtGlobal>

// How much of a dictation is taken from outside: a reply of the transcription or
// clean-up server is read up to kReplyBytes, a text (transcribed or cleaned up) is
// taken up to kTextCharacters, and a recording runs up to kRecordingSeconds.
// Past a bound the reply or text is refused, never cut, and the user is told.
struct DictationBounds {
    static constexpr qint64 kReplyBytes = 256 * 1024;
    static constexpr qsizetype kTextCharacters = 16384;
    static constexpr int kRecordingSeconds = 600;
};
