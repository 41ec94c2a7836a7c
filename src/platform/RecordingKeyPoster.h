#pragma once

#include "platform/KeyPoster.h"

// Stand-in for tests: keeps every stroke it is given and answers as told.
class RecordingKeyPoster final : public KeyPoster {
public:
    bool post(const QList<KeyStroke>& burst) override
    {
        ++bursts;
        if (refuses)
            return false;
        strokes.append(burst);
        return true;
    }
    using KeyPoster::post;
    int spareCodeCount() override { return spareCodes; }

    bool refuses = false;
    int spareCodes = 8;
    int bursts = 0;
    QList<KeyStroke> strokes;
};
