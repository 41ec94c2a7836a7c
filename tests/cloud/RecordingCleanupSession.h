#pragma once

#include "cloud/CloudCleanupSession.h"

#include <QJsonObject>
#include <QStringList>

// Records what the account hands the text clean-up and keeps its copy as the
// clean-up would.
class RecordingCleanupSession final : public CloudCleanupSession {
public:
    QStringList calls;
    QString token;
    QJsonObject profile;

    void patchCloudToken(const QString& value) override
    {
        calls << QStringLiteral("patchCloudToken");
        token = value;
    }
    void setUserProfile(const QJsonObject& value) override
    {
        calls << QStringLiteral("setUserProfile");
        profile = value;
    }
    void clearSessionKeepToggle() override
    {
        calls << QStringLiteral("clearSessionKeepToggle");
        token.clear();
        profile = {};
    }
};
