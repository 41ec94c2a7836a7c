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

inline QStringList preloaded() { return {cloudAccessToken(), cloudPassword(), agentAPIKey()}; }

}  // namespace SecretKeys
