#pragma once

#include <QJsonObject>
#include <QString>

// What the account hands the cloud text clean-up, which keeps its own copy of
// the session: the token after every login and profile, the profile, and the
// clearing at logout (its on/off switch stays). Calls come on the GUI thread.
class CloudCleanupSession {
public:
    virtual ~CloudCleanupSession() = default;

    virtual void patchCloudToken(const QString& token) = 0;
    virtual void setUserProfile(const QJsonObject& profile) = 0;
    virtual void clearSessionKeepToggle() = 0;
};
