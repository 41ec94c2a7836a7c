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
    // Whether a status() read costs no more than a look: its layers are loaded. A read
    // that only refreshes what is shown leaves an access that is not for when its
    // state is needed.
    virtual bool isLoaded() const { return true; }
    // Returns at once; the completion may run on another thread.
    virtual void requestAccess(Completion completion) = 0;
};
