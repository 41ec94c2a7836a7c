#pragma once

#include "platform/MicrophonePermissionReset.h"

#include <QStringList>

// Stand-in for tests: records the application ids and answers at once; by
// default a system that keeps the permission.
class FakeMicrophonePermissionReset final : public MicrophonePermissionReset {
public:
    Result answer{Status::Reset, QStringLiteral("麦克风权限已重置")};
    bool supported = true;
    QStringList resets;

    bool isSupported() const override { return supported; }

    void reset(const QString& applicationId, Completion completion) override
    {
        resets << applicationId;
        completion(answer);
    }
};
