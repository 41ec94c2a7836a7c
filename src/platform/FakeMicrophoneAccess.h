#pragma once

#include "platform/MicrophoneAccess.h"

#include <utility>

// Stand-in for tests: a set status; a request is held until answer() is called,
// which also sets the status the answer implies.
class FakeMicrophoneAccess final : public MicrophoneAccess {
public:
    Status current = Status::Authorized;
    int requests = 0;

    Status status() const override { return current; }
    void requestAccess(Completion completion) override
    {
        ++requests;
        m_pending = std::move(completion);
    }

    bool hasPendingRequest() const { return bool(m_pending); }
    // Answers the held request; `status` is what the system then reports.
    void answer(bool granted, Status status)
    {
        current = status;
        if (auto pending = std::exchange(m_pending, {}))
            pending(granted);
    }

private:
    Completion m_pending;
};
