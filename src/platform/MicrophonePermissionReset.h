#pragma once

#include <QString>

#include <functional>

// Resets the application's microphone permission so that the next request asks
// the user again.
class MicrophonePermissionReset {
public:
    enum class Status {
        Reset,        // the permission was reset
        Unsupported,  // this system keeps no such permission: nothing to reset
        Failed,
    };
    struct Result {
        Status status;
        QString message;
    };
    using Completion = std::function<void(Result)>;

    virtual ~MicrophonePermissionReset() = default;
    // Whether this system keeps such a permission at all; where it does not, a
    // microphone the application cannot use is one the system does not offer.
    virtual bool isSupported() const = 0;
    // Returns at once; the completion may run on another thread.
    virtual void reset(const QString& applicationId, Completion completion) = 0;
};
