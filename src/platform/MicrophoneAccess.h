#pragma once

#include <functional>

// Whether the application may record from the microphone, and the request that
// asks the user where the system has such a question.
class MicrophoneAccess {
public:
    // The system's own numbering.
    enum class Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    using Completion = std::function<void(bool granted)>;

    virtual ~MicrophoneAccess() = default;
    virtual Status status() const = 0;
    // Returns at once; the completion may run on another thread.
    virtual void requestAccess(Completion completion) = 0;
};
