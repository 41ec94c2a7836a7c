#pragma once

#include "platform/MicrophoneAccess.h"
#include "platform/WavFileAudioSource.h"

#include <QString>

#include <utility>

// The microphone's access when a WAVE file stands in for it: granted while the
// file holds audio the source can hand out.
class WavFileMicrophoneAccess final : public MicrophoneAccess {
public:
    explicit WavFileMicrophoneAccess(QString path) : m_path(std::move(path)) {}

    Status status() const override { return WavFileAudioSource::isUsable(m_path) ? Status::Authorized : Status::Denied; }
    void requestAccess(Completion completion) override { completion(status() == Status::Authorized); }

private:
    const QString m_path;
};
