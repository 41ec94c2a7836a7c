/*
 * Answers from the audio inputs present at the call; a request runs its completion before it
 * returns.
 */
#include "media/QtMicrophoneAccess.h"

#include <QAudioDevice>
#include <QMediaDevices>

MicrophoneAccess::Status QtMicrophoneAccess::status() const
{
    return QMediaDevices::audioInputs().isEmpty() ? Status::Denied : Status::Authorized;
}

void QtMicrophoneAccess::requestAccess(Completion completion)
{
    completion(status() == Status::Authorized);
}
