/*
 * Each query appends its name to one list and returns the matching flag, so a test can check the
 * order of the calls as well. Requesting access changes no flag.
 */
#pragma once

#include "platform/InputAccess.h"

#include <QStringList>

// Stand-in for tests: set answers, recorded calls.
class FakeInputAccess final : public InputAccess {
public:
    bool preflightListenEventAccess() override { return record("preflightListen", listen); }
    bool preflightPostEventAccess() override { return record("preflightPost", post); }
    bool requestListenEventAccess() override { return record("requestListen", listen); }
    bool requestPostEventAccess() override { return record("requestPost", post); }
    // The prompt shows only in the recorded name; the answer is the same either way.
    bool isProcessTrusted(bool prompt) override { return record(prompt ? "trusted(prompt)" : "trusted", trusted); }

    bool listen = false;
    bool post = false;
    bool trusted = false;
    QStringList calls;

private:
    bool record(const char* call, bool answer)
    {
        calls.append(QString::fromLatin1(call));
        return answer;
    }
};
