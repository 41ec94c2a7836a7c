#pragma once

#include <QString>
#include <QStringList>

// The application's items in the secret store: one service, one item per key.
// Every key of this list is read when the store starts.
namespace SecretKeys {

inline QString service() { return QStringLiteral("lab.morvu.qivletconfig"); }

inline QString cloudAccessToken() { return QStringLiteral("cloud.accessToken"); }
inline QString cloudPassword() { return QStringLiteral("cloud.password"); }
inline QString agentAPIKey() { return QStringLiteral("general.agentAPIKey"); }
// The text clean-up's own copy of the cloud access token.
inline QString textCleanupAccessToken() { return QStringLiteral("typeless.access_token"); }
// The bearer key of the speech transcription server, when it wants one.
inline QString speechTranscriptionKey() { return QStringLiteral("speech.transcriptionKey"); }

inline QStringList preloaded()
{
    return {cloudAccessToken(), cloudPassword(), agentAPIKey(), textCleanupAccessToken(), speechTranscriptionKey()};
}

}  // namespace SecretKeys
