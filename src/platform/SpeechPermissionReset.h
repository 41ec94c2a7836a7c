#pragma once

#include <QString>

#include <functional>
#include <optional>

// Resets the application's speech-recognition permission so that a new start of
// the application asks the user again.
class SpeechPermissionReset {
public:
    struct Result {
        std::optional<int> exitStatus;  // none: the reset could not run at all
        QString output;                 // what it printed
        QString error;                  // why it could not run
        bool succeeded() const { return exitStatus == 0; }
    };
    using Completion = std::function<void(Result)>;

    virtual ~SpeechPermissionReset() = default;
    // Returns at once; the completion may run on another thread.
    virtual void reset(const QString& applicationId, Completion completion) = 0;
};
