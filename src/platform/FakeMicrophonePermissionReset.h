#pragma once

#include "platform/MicrophonePermissionReset.h"

#include <QStringList>

// Stand-in for tests: records the application ids and answers at once.
class FakeMicrophonePermissionReset final : public MicrophonePermissionReset {
public:
    Result answer{Status::Reset, QStringLiteral("麦克风权限已重置")};
    QStringList resets;

    void reset(const QString& applicationId, Completion completion) override
    {
        resets << applicationId;
        completion(answer);
    }
};
