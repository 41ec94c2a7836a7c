#pragma once

#include "platform/MicrophoneAccess.h"

#include <utility>

// Stand-in for tests: a set status; a request is held until answer() is called,
// which also sets the status the answer implies. Not `loaded`, it stands for one
// whose layers load on the first read (as the on-demand access's do).
class FakeMicrophoneAccess final : public MicrophoneAccess {
public:
    Status current = Status::Authorized;
    int requests = 0;
    mutable bool loaded = true;
    mutable int reads = 0;

    Status status() const override
    {
        ++reads;
        loaded = true;
        return current;
    }
    bool isLoaded() const override { return loaded; }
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
