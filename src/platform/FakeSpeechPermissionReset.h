#pragma once

#include "platform/SpeechPermissionReset.h"

#include <QStringList>

// Stand-in for tests: records the application ids and answers at once.
class FakeSpeechPermissionReset final : public SpeechPermissionReset {
public:
    Result answer{0, {}, {}};
    QStringList resets;

    void reset(const QString& applicationId, Completion completion) override
    {
        resets << applicationId;
        completion(answer);
    }
};
